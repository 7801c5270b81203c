/*
 * Checks the 31-byte hardware settings block, built as a single job from the page's values. A
 * big-endian mask at offsets 2 to 5 tells which boxes are checked, offset 10 holds the data length
 * 19, and the data runs from 11 to 29 with its XOR at 30. Values are written whether or not their
 * box is checked.
 */
#include "velkar/pages/hardware.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

ByteVec Block(const HardwareValues& v) {
    PageResult r = BuildHardwareBlock(v);
    EXPECT_EQ(r.jobs.size(), 1u);
    return r.jobs.at(0);
}

// Blocks must always carry a check byte over their 19 data bytes.
void ExpectCheckByte(const ByteVec& b) {
    uint8_t x = 0;
    for (int i = 11; i < 30; ++i) x ^= b[i];
    EXPECT_EQ(b[30], x);
}

TEST(HardwarePage, DefaultsWithNothingChecked) {
    EXPECT_EQ(HexText(Block(HardwareValues{})),
              "1F 53 00 00 00 00 00 00 00 00 13 00 00 0A 04 4C 00 64 00 00 06 3E 81 F4 00 00 00 00 "
              "00 00 6B");
}

// Print speed alone sets mask bit 8, and all boxes together set the low 14 bits.
TEST(HardwarePage, MaskFollowsTheCheckedBoxes) {
    HardwareValues v;
    v.checked[kHwPrintSpeed] = true;
    v.printSpeed = u"180";
    ByteVec b = Block(v);
    EXPECT_EQ(HexText(ByteVec(b.begin() + 2, b.begin() + 6)), "00 00 01 00");
    EXPECT_EQ(b[24], 4);
    v.checked.fill(true);
    b = Block(v);
    EXPECT_EQ(HexText(ByteVec(b.begin() + 2, b.begin() + 6)), "00 00 3F FF");
}

// Some speeds are sent as codes (180 as 4, 120 as 6), others as the number itself. Each case
// changes one field of a fresh default block, so a wrong offset shows up as an unchanged byte.
TEST(HardwarePage, FieldConversions) {
    struct Case {
        void (*change)(HardwareValues&);
        int offset;
        uint8_t expected;
    } cases[] = {
        {[](HardwareValues& v) { v.printSpeed = u"100"; }, 24, 0x64},
        {[](HardwareValues& v) { v.printSpeed = u"5"; }, 24, 0x05},
        {[](HardwareValues& v) { v.printSpeed = u"120"; }, 24, 0x06},
        {[](HardwareValues& v) { v.cutMode = 3; }, 26, 0x72},
        {[](HardwareValues& v) { v.cutMode = 1; }, 26, 0x68},
        {[](HardwareValues& v) { v.cutMode = 2; }, 26, 0x66},
        {[](HardwareValues& v) { v.cutMode = -1; }, 26, 0x00},
        {[](HardwareValues& v) { v.maxHeatDot = u"84"; }, 13, 10},
        {[](HardwareValues& v) { v.heatOnTime = u"70000"; }, 14, 0x11},  // 70000 & FFFF = 1170
        {[](HardwareValues& v) { v.motorStep = 1; }, 29, 0x01},
    };
    for (const Case& c : cases) {
        HardwareValues v;
        c.change(v);
        ByteVec b = Block(v);
        EXPECT_EQ(b[c.offset], c.expected) << "offset " << c.offset;
        ExpectCheckByte(b);
    }
}

// The count sits from bit 25 up, the on time from bit 12 and the off time in the low bits. The
// default bytes 06 3E 81 F4 unpack to 3 beeps, 1000 ms on and 500 off.
TEST(HardwarePage, BeepWordPacksCountOnAndOffTimes) {
    HardwareValues v;
    v.beepOnMs = u"5000";  // 5000 & 4095 = 904
    v.beepCount = u"200";  // 200 & 127 = 72
    ByteVec b = Block(v);
    const uint32_t word = (72u << 25) | (904u << 12) | 500u;
    EXPECT_EQ(
        HexText(ByteVec(b.begin() + 20, b.begin() + 24)),
        HexText({uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)}));
    ExpectCheckByte(b);
}

}  // namespace
