/*
 * Checks the cutter's step counts and the R917 switch settings as raw command bytes. Both builders
 * take page values and return one job, which Job renders as hex.
 */
#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/pages/cutter.h"
#include "velkar/pages/r917.h"

namespace {

std::string Job(const PageResult& r) { return HexText(r.jobs.at(0)); }

TEST(CutterPage, StepsAre24BitBigEndian) {
    CutterValues v;
    EXPECT_EQ(Job(BuildCutterSteps(v)), "1F 28 43 09 00 00 00 00 00 00 00 00 00 00");
    v = {u"300", u"1000", u"70000"};
    EXPECT_EQ(Job(BuildCutterSteps(v)), "1F 28 43 09 00 00 01 2C 00 03 E8 01 11 70");
    // Counts keep their low 24 bits, so 16777217 = 0x1000001 becomes 00 00 01; empty or
    // non-numeric text becomes 0.
    v = {u"16777217", u"", u"x"};
    EXPECT_EQ(Job(BuildCutterSteps(v)), "1F 28 43 09 00 00 00 01 00 00 00 00 00 00");
}

TEST(R917Page, SwitchesAsCharactersBox8First) {
    R917Values v;
    EXPECT_EQ(Job(BuildR917Switches(v)),
              "1D 28 45 13 00 03 09 31 31 31 30 31 31 31 30 0A 30 30 30 30 30 30 30 30");
    v.dip1.fill(true);
    v.dip2.fill(true);
    EXPECT_EQ(Job(BuildR917Switches(v)),
              "1D 28 45 13 00 03 09 31 31 31 31 31 31 31 31 0A 31 31 31 31 31 31 31 31");
}

TEST(R917Page, BoxesTwoAndThreeOfTheFirstSwitchStayOn) {
    R917Values v;
    v.dip1.fill(false);
    v.dip2 = {true, false, false, false, false, false, false, false};  // box 1 only
    // Box 8 comes first, so boxes 3 and 2 are the sixth and seventh characters, sent as '1' (31)
    // although cleared.
    EXPECT_EQ(Job(BuildR917Switches(v)),
              "1D 28 45 13 00 03 09 30 30 30 30 30 31 31 30 0A 30 30 30 30 30 30 30 31");
}

}  // namespace
