/*
 * Checks the USB names and identifiers commands, both wrapped in the 1F 28 0F frame with its
 * length and check byte. Names go out as two NUL-terminated texts after 1F 55, identifiers as two
 * 16-bit numbers after 1F 75.
 */
#include "velkar/pages/usbid.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string One(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

TEST(UsbIdPage, NamesFramed) {
    EXPECT_EQ(One(BuildUsbNames({.vendorName = u"AB", .deviceName = u"CD"})),
              "1F 28 0F 09 00 1F 55 41 42 00 43 44 00 4E");
    EXPECT_EQ(One(BuildUsbNames({})), "1F 28 0F 05 00 1F 55 00 00 4A");
    // At most 31 bytes of each name are read.
    const ByteVec frame =
        BuildUsbNames({.vendorName = std::u16string(40, u'v'), .deviceName = u"d"}).jobs.at(0);
    // The fixed ten bytes are six of frame, two of command and two terminators.
    EXPECT_EQ(frame.size(), 31u + 1 + 10);
}

// Reading stops at the first character that is not a hex digit. 12345 keeps its low 16 bits, 23
// 45, and nine F digits saturate to 7FFFFFFF first, which still ends in FF FF.
TEST(UsbIdPage, IdentifiersBigEndianLow16Bits) {
    struct Case {
        const char16_t* vid;
        const char16_t* pid;
        const char* bytes;
    };
    const Case cases[] = {
        {u"0483", u"5740", "1F 28 0F 07 00 1F 75 04 83 57 40 FA"},
        {u"0x0483", u"0X5740", "1F 28 0F 07 00 1F 75 04 83 57 40 FA"},
        {u"12345", u"", "1F 28 0F 07 00 1F 75 23 45 00 00 0C"},
        {u"FFFFFFFFF", u"zz", "1F 28 0F 07 00 1F 75 FF FF 00 00 6A"},
    };
    for (const Case& c : cases) EXPECT_EQ(One(BuildUsbIds({.vid = c.vid, .pid = c.pid})), c.bytes);
}

// 80000000 is clamped to the largest positive value instead of turning negative, and large
// negative texts stop at INT32_MIN. A bare 0x reads as 0.
TEST(UsbIdPage, HexTextSaturatesLikeASigned32BitNumber) {
    struct Case {
        const char16_t* text;
        int32_t value;
    };
    const Case cases[] = {
        {u"  1a2Bz", 0x1A2B},
        {u"-10", -16},
        {u"+0x10", 16},
        {u"0x", 0},
        {u"0xg", 0},
        {u"7FFFFFFF", 0x7FFFFFFF},
        {u"80000000", 0x7FFFFFFF},
        {u"12345678A", 0x7FFFFFFF},
        {u"-FFFFFFFFF", INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsbIdFromHexText(c.text), c.value) << HexText(ByteVec(c.text, c.text + 2));
    }
}

}  // namespace
