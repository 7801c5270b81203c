#include "zolvern/image/page_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Around the huge-page size the block is rounded and aligned differently: every byte must
// still be usable and the block released by free() (the sanitizer build checks both).
TEST(PageMemory, WholeBlockIsUsableAndFreeable) {
    const size_t huge = size_t{2} << 20;
    for (size_t size : {size_t{0}, size_t{1}, huge - 1, huge, huge + 1, size_t{9216000}}) {
        unsigned char* block = AllocatePageBuffer(size);
        ASSERT_NE(block, nullptr) << size;
        std::memset(block, 0x5A, size);
        if (size > 0) {
            EXPECT_EQ(block[size - 1], 0x5A);
        }
        std::free(block);
    }
}

}  // namespace
