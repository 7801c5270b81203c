/*
 * Checks three byte-level builders against hand-worked hex: the config frame, the dotted IPv4
 * reader and the VTB frame, plus the page results built on them. The config frame is 1F 28 0F, a
 * 16-bit length, the payload and an XOR check byte, so it adds six bytes. The raw builders report
 * the needed length even when they refuse, while SendFramed turns a refusal into a result without
 * jobs.
 */
#include "velkar/pages/frame.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

// The length field counts the payload plus its check byte, and the check covers the payload alone:
// 1F ^ 72 ^ 01 = 6C with length 04. An empty payload still gets a frame, with length 1 and check
// 00.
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

// Three payload bytes need nine in all. A capacity of 8 must leave the 0xEE fill untouched, and a
// capacity of 9 must stop right after the check byte at index 8.
TEST(ConfigFrame, RefusesTooSmallBufferWithoutWriting) {
    const ByteVec payload = Hex("1F 72 01");
    uint8_t out[16];
    std::fill(std::begin(out), std::end(out), 0xEE);
    int32_t length = -1;
    EXPECT_FALSE(BuildConfigPacket(payload.data(), 3, out, 3 + 5, &length));
    EXPECT_EQ(length, 9);
    for (uint8_t b : out) EXPECT_EQ(b, 0xEE);
    EXPECT_TRUE(BuildConfigPacket(payload.data(), 3, out, 3 + 6, &length));
    EXPECT_EQ(out[8], 0x6C);
    EXPECT_EQ(out[9], 0xEE);
}

// The check byte is counted in the 16-bit length, so 65534 payload bytes give FF FF and 65535
// would need 65536. The second buffer has room for the whole frame, so only the length field can
// cause that refusal.
TEST(ConfigFrame, RefusesLengthsTheFrameCannotCarry) {
    uint8_t out[8];
    int32_t length = 0;
    EXPECT_FALSE(BuildConfigPacket(nullptr, -1, out, sizeof out, &length));
    ByteVec big(65535, 0);
    ByteVec frame(big.size() + 6);
    EXPECT_FALSE(
        BuildConfigPacket(big.data(), 65535, frame.data(), int32_t(frame.size()), &length));
    EXPECT_TRUE(BuildConfigPacket(big.data(), 65534, frame.data(), int32_t(frame.size()), &length));
    EXPECT_EQ(frame[3], 0xFF);
    EXPECT_EQ(frame[4], 0xFF);
    // A page never queues a job for a payload the frame refuses.
    PageResult r = SendFramed(big);
    // An oversized payload is dropped silently: no job, but no message for the user either.
    EXPECT_TRUE(r.jobs.empty());
    EXPECT_FALSE(r.Refused());
    EXPECT_EQ(SendFramed(ByteVec(65534, 0)).jobs.size(), 1u);
}

TEST(DottedIPv4, AcceptsFourPartsInTextOrder) {
    struct Case {
        const char16_t* text;
        uint8_t bytes[4];
    } cases[] = {
        {u"192.168.1.87", {0xC0, 0xA8, 0x01, 0x57}},
        {u"0.0.0.0", {0, 0, 0, 0}},
        {u"255.255.255.255", {255, 255, 255, 255}},
        {u"1a.2.3.4", {1, 2, 3, 4}},   // a part reads by its leading digits
        {u" 1.+2.3.x", {1, 2, 3, 0}},  // blanks and a sign are allowed, no digits reads as 0
    };
    for (const Case& c : cases) {
        uint8_t out[4] = {9, 9, 9, 9};
        ASSERT_TRUE(ParseDottedIPv4(c.text, out)) << HexText(ByteVec(c.bytes, c.bytes + 4));
        EXPECT_EQ(HexText(ByteVec(out, out + 4)), HexText(ByteVec(c.bytes, c.bytes + 4)));
    }
}

// Exactly four non-empty parts are needed, each from 0 to 255. Trailing text is not always
// ignored: "1a" passes as a part, while "4 56" does not.
TEST(DottedIPv4, RejectsMalformedTexts) {
    const char16_t* bad[] = {u"256.1.1.1", u"1..2.3",   u"1234.1.1.1", u"1.2.3",  u"1.2.3.4.5",
                             u"-1.2.3.4",  u"1.2.3.4.", u"",           u".1.2.3", u"1.2.3.4 56"};
    for (const char16_t* text : bad) {
        uint8_t out[4];
        EXPECT_FALSE(ParseDottedIPv4(text, out)) << std::u16string(text).size();
    }
    std::u16string longText(300, u'1');
    uint8_t out[4];
    EXPECT_FALSE(ParseDottedIPv4(longText, out));
}

// The byte at index 10 is the XOR of the ten before it (03 ^ FF ^ 61 ^ 09 = 94), and the one at
// index 11 is the XOR of the data. Command and length are little-endian, so 0x1234 goes out as 34
// 12.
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

TEST(PageResult, RefusalCarriesNoJobs) {
    PageResult r = Refuse(std::u16string(kInvalidIpText));
    EXPECT_TRUE(r.Refused());
    EXPECT_TRUE(r.jobs.empty());
    EXPECT_FALSE(SendRaw(Hex("1D 56 00")).Refused());
}

}  // namespace
