/*
 * Checks the frame shared by the configuration commands: a three-byte head, a 16-bit length, the
 * payload and an XOR check byte. BuildConfigPacket writes into a caller's buffer and reports the
 * length needed, FrameConfigPayload returns the frame as a vector, and SendFramed makes a page's
 * job from it.
 */
#include "velkar/pages/config_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "test_bytes.h"

namespace {

TEST(ConfigFrame, WrapsPayloadsWithLengthAndXor) {
    struct Case {
        const char* payload;
        const char* frame;
    } cases[] = {
        {"1F 72 01", "1F 28 0F 04 00 1F 72 01 6C"},
        {"1F 69 C0 A8 01 57", "1F 28 0F 07 00 1F 69 C0 A8 01 57 48"},
        {"", "1F 28 0F 01 00 00"},
        {"1F 73 02 00 00 00 00 01 FD 00 00", "1F 28 0F 0C 00 1F 73 02 00 00 00 00 01 FD 00 00 92"},
    };
    // For 1F 72 01 the length is 3 + 1 = 4, since it counts the check byte, and the check is 1F ^
    // 72 ^ 01 = 6C. An empty payload still has length 1 and check 00.
    for (const Case& c : cases) {
        EXPECT_EQ(HexText(FrameConfigPayload(Hex(c.payload))), HexText(Hex(c.frame))) << c.payload;
    }
}

TEST(ConfigFrame, LengthFieldIsLittleEndianForLongPayloads) {
    ByteVec payload(300, 0x11);
    ByteVec frame = FrameConfigPayload(payload);
    ASSERT_EQ(frame.size(), 306u);
    EXPECT_EQ(frame[3], 0x2D);  // 301 = 0x012D
    EXPECT_EQ(frame[4], 0x01);
    EXPECT_EQ(frame[305], 0x00);  // an even count of equal bytes cancels out
}

TEST(ConfigFrame, RefusesTooSmallBufferWithoutWriting) {
    const ByteVec payload = Hex("1F 72 01");
    uint8_t out[16];
    std::fill(std::begin(out), std::end(out), 0xEE);
    int32_t length = -1;
    EXPECT_FALSE(BuildConfigPacket(payload.data(), 3, out, 3 + 5, &length));
    // The needed size, 3 + 6, is reported on refusal too.
    EXPECT_EQ(length, 9);
    for (uint8_t b : out) EXPECT_EQ(b, 0xEE);
    EXPECT_TRUE(BuildConfigPacket(payload.data(), 3, out, 3 + 6, &length));
    EXPECT_EQ(out[8], 0x6C);
    EXPECT_EQ(out[9], 0xEE);
}

TEST(ConfigFrame, RefusesLengthsTheFrameCannotCarry) {
    uint8_t out[8];
    int32_t length = 0;
    EXPECT_FALSE(BuildConfigPacket(nullptr, -1, out, sizeof out, &length));
    // The length field holds payload plus one: 65535 would need 65536, while 65534 gives exactly
    // 0xFFFF.
    ByteVec big(65535, 0);
    ByteVec frame(big.size() + 6);
    EXPECT_FALSE(
        BuildConfigPacket(big.data(), 65535, frame.data(), int32_t(frame.size()), &length));
    EXPECT_TRUE(BuildConfigPacket(big.data(), 65534, frame.data(), int32_t(frame.size()), &length));
    EXPECT_EQ(frame[3], 0xFF);
    EXPECT_EQ(frame[4], 0xFF);
    // A page never queues a job for a payload the frame refuses.
    PageResult r = SendFramed(big);
    EXPECT_TRUE(r.jobs.empty());
    // Such a payload yields neither a job nor a refusal text, so Refused() alone doesn't tell
    // whether something will be sent.
    EXPECT_FALSE(r.Refused());
    EXPECT_EQ(SendFramed(ByteVec(65534, 0)).jobs.size(), 1u);
}

TEST(ConfigFrame, LengthAtTheTopOfTheRangeDoesNotOverflow) {
    uint8_t out[8] = {};
    struct Case {
        int32_t n, length;
    } cases[] = {{INT32_MAX, INT32_MAX},
                 {INT32_MAX - 5, INT32_MAX},
                 {INT32_MAX - 6, INT32_MAX},
                 {INT32_MAX - 7, INT32_MAX - 1},
                 {INT32_MIN, INT32_MIN + 6}};
    for (const Case& c : cases) {
        int32_t length = 0;
        // The reported length is n + 6, capped at INT32_MAX: INT32_MAX - 6 just fits, INT32_MAX -
        // 5 is capped. The buffer has 8 bytes despite the sizes claimed, so the call must refuse
        // before copying.
        EXPECT_FALSE(BuildConfigPacket(out, c.n, out, INT32_MAX, &length)) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
    }
    for (uint8_t b : out) EXPECT_EQ(b, 0);
}

}  // namespace
