/*
 * Checks the black mark page's commands as raw bytes, without the configuration frame other pages
 * use. Distances are typed as text, converted at 8 dots per unit and sent as 16 bits, low byte
 * first.
 */
#include "velkar/pages/blackmark.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string Job(const PageResult& r) { return HexText(r.jobs.at(0)); }

TEST(BlackMarkPage, DefaultsInDots) {
    BlackMarkValues v;
    // 60 09 is 0x0960 = 2400 dots, or 300 units.
    EXPECT_EQ(Job(BuildBlackMarkSearchDistance(v)), "1F 1B 1F 81 04 05 06 60 09");
    EXPECT_EQ(Job(BuildBlackMarkWidth(v)), "1F 1B 1F 82 04 05 06 18 01");
    EXPECT_EQ(Job(BuildBlackMarkCutPosition(v)), "1D 28 46 04 00 02 00 00 00");
    EXPECT_EQ(Job(BuildBlackMarkPrintPosition(v)), "1D 28 46 04 00 01 00 00 00");
}

TEST(BlackMarkPage, CutPositionMovesBackwardForNegativeDistances) {
    BlackMarkValues v;
    v.cutDistance = u"-5";
    // The sign travels in its own byte, 01 for backward, and the distance follows as a magnitude:
    // 5 * 8 = 40 = 0x28.
    EXPECT_EQ(Job(BuildBlackMarkCutPosition(v)), "1D 28 46 04 00 02 01 28 00");
    v.cutDistance = u"12";
    EXPECT_EQ(Job(BuildBlackMarkCutPosition(v)), "1D 28 46 04 00 02 00 60 00");
}

TEST(BlackMarkPage, DistancesKeepLow16BitsOfTheDots) {
    BlackMarkValues v;
    v.searchDistance = u"8192";  // 65536 dots
    EXPECT_EQ(Job(BuildBlackMarkSearchDistance(v)), "1F 1B 1F 81 04 05 06 00 00");
    v.width = u"";
    EXPECT_EQ(Job(BuildBlackMarkWidth(v)), "1F 1B 1F 82 04 05 06 00 00");
    // 8193 * 8 = 65544, which leaves 8 after dropping 65536. The empty width above reads as 0.
    v.printDistance = u"8193";
    EXPECT_EQ(Job(BuildBlackMarkPrintPosition(v)), "1D 28 46 04 00 01 00 08 00");
}

TEST(BlackMarkPage, FixedCommands) {
    EXPECT_EQ(Job(BuildBlackMarkMode(true)), "1F 1B 1F 80 04 05 06 44");
    EXPECT_EQ(Job(BuildBlackMarkMode(false)), "1F 1B 1F 80 04 05 06 66");
    EXPECT_EQ(Job(BuildBlackMarkTestPrint()),
              "1D 0C 1B 61 01 48 45 4C 4C 4F 20 57 4F 52 4C 44 21 0A 1B 61 00 0C");
    EXPECT_EQ(Job(BuildBlackMarkTestCut()), "1D 56 00");
}

}  // namespace
