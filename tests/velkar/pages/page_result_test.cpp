/*
 * Checks that a refusal carries its message without jobs, and that raw bytes are not refused.
 */
#include "velkar/pages/page_result.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

TEST(PageResult, RefusalCarriesNoJobs) {
    PageResult r = Refuse(std::u16string(kInvalidIpText));
    EXPECT_TRUE(r.Refused());
    EXPECT_TRUE(r.jobs.empty());
    EXPECT_FALSE(SendRaw(Hex("1D 56 00")).Refused());
}

}  // namespace
