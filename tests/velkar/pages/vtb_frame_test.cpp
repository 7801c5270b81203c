/*
 * Checks the VTB frame, a 12-byte header with two check bytes followed by the data, at normal
 * sizes and at the edges of the length range. The builder reports the length it needs even when it
 * refuses to write.
 */
#include "velkar/pages/vtb_frame.h"

#include <gtest/gtest.h>

#include <climits>

#include "test_bytes.h"

namespace {

TEST(VtbFrame, BuildsHeaderChecksAndData) {
    EXPECT_EQ(HexText(VtbFrame(0x61, Hex("50 72 69 6E 74 65 72 00 00"))),
              "03 FF 61 00 00 00 00 00 09 00 94 46 50 72 69 6E 74 65 72 00 00");
    EXPECT_EQ(HexText(VtbFrame(0x64, Hex("50 72 69 6E 74 65 72 00 41 31 00"))),
              "03 FF 64 00 00 00 00 00 0B 00 93 36 50 72 69 6E 74 65 72 00 41 31 00");
    EXPECT_EQ(HexText(VtbFrame(0x1234, {})), "03 FF 34 12 00 00 00 00 00 00 DA 00");
}

TEST(VtbFrame, RefusesTooSmallBuffer) {
    const ByteVec data = Hex("01 02");
    uint8_t out[14];
    int32_t length = 0;
    EXPECT_FALSE(BuildVtbFrame(0x60, data.data(), 2, out, 13, &length));
    EXPECT_EQ(length, 14);
    EXPECT_TRUE(BuildVtbFrame(0x60, data.data(), 2, out, 14, &length));
    EXPECT_FALSE(BuildVtbFrame(0x60, data.data(), 65536, out, 14, &length));
}

// The length is the data size plus 12, capped at INT32_MAX: INT32_MAX - 11 would pass it by one,
// while INT32_MAX - 13 still fits. The claimed capacity is INT32_MAX, so the refusal has to come
// from the data size itself; otherwise the builder would write past the 12-byte array.
TEST(VtbFrame, LengthAtTheTopOfTheRangeDoesNotOverflow) {
    uint8_t out[12] = {};
    struct Case {
        int32_t n, length;
    } cases[] = {{INT32_MAX, INT32_MAX},
                 {INT32_MAX - 11, INT32_MAX},
                 {INT32_MAX - 13, INT32_MAX - 1},
                 {INT32_MIN, INT32_MIN + 12}};
    for (const Case& c : cases) {
        int32_t length = 0;
        EXPECT_FALSE(BuildVtbFrame(0x60, out, c.n, out, INT32_MAX, &length)) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
    }
    for (uint8_t b : out) EXPECT_EQ(b, 0);
}

}  // namespace
