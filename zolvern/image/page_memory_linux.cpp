#include <sys/mman.h>

#include <cstdlib>

#include "zolvern/image/page_memory.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

unsigned char* AllocatePageBuffer(size_t size) {
    if (size < kHugePage) return static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    // Huge pages fill aligned 2 MiB ranges; the last one may be backed in full though the
    // page uses only part of it.
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    if (rounded < size) return nullptr;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block == nullptr) return static_cast<unsigned char*>(std::malloc(size));
    madvise(block, rounded, MADV_HUGEPAGE);
    return static_cast<unsigned char*>(block);
}
