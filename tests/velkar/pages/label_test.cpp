/*
 * Checks the label page's commands as exact bytes. Apart from the two-byte calibrate command they
 * start with 1F 28 4C and a little-endian length. Selections, positions and the save command end
 * in an XOR over the bytes after the length, while the mode switches have no check byte.
 */
#include "velkar/pages/label.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string One(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

TEST(LabelPage, FixedCommands) {
    EXPECT_EQ(One(BuildLabelModeOn()), "1F 28 4C 01 00 31");
    EXPECT_EQ(One(BuildLabelModeOff()), "1F 28 4C 01 00 00");
    EXPECT_EQ(One(BuildLabelCalibrate()), "1F 63");
    EXPECT_EQ(One(BuildLabelSaveVariable(true)), "1F 28 4C 03 00 45 01 44");
    EXPECT_EQ(One(BuildLabelSaveVariable(false)), "1F 28 4C 03 00 45 00 45");
}

TEST(LabelPage, CommandSetAndSensorLists) {
    const char* const cmdSets[] = {
        "1F 28 4C 03 00 43 54 17", "1F 28 4C 03 00 43 45 06", "1F 28 4C 03 00 43 43 00",
        "1F 28 4C 03 00 43 4E 0D", "1F 28 4C 03 00 43 5A 19", "1F 28 4C 03 00 43 4A 09",
    };
    // The loop is bounded by kLabelCmdSetCount, so the table above needs an entry for each index
    // below it, in list order.
    for (int i = 0; i < kLabelCmdSetCount; ++i) {
        EXPECT_EQ(One(BuildLabelCmdSet({.cmdSet = i})), cmdSets[i]) << i;
    }
    EXPECT_EQ(One(BuildLabelCmdSet({})), "1F 28 4C 03 00 43 4A 09");  // default JPL
    EXPECT_EQ(One(BuildLabelOptical({})), "1F 28 4C 03 00 53 00 53");
    EXPECT_EQ(One(BuildLabelOptical({.optical = 1})), "1F 28 4C 03 00 53 01 52");
    // No valid selection: nothing is sent and nothing is shown.
    for (int bad : {-1, 6}) {
        const PageResult r = BuildLabelCmdSet({.cmdSet = bad});
        EXPECT_TRUE(r.jobs.empty() && !r.Refused());
    }
    EXPECT_TRUE(BuildLabelOptical({.optical = 2}).jobs.empty());
}

// Millimetres become dots at eight per millimetre and keep their low byte: print 2 gives 10, tear
// -1 gives F8, and tear 40 gives 320, sent as 40. Text without digits counts as 0. The tag 53 is
// shared with the sensor command; here the length is 4 instead of 3.
TEST(LabelPage, PositionsAreTearThenPrintInDots) {
    struct Case {
        const char16_t* print;
        const char16_t* tear;
        const char* bytes;
    };
    const Case cases[] = {
        {u"0", u"0", "1F 28 4C 04 00 53 00 00 53"},  {u"2", u"-1", "1F 28 4C 04 00 53 F8 10 BB"},
        {u"mm", u"0", "1F 28 4C 04 00 53 00 00 53"}, {u"20", u"0", "1F 28 4C 04 00 53 00 A0 F3"},
        {u"0", u"40", "1F 28 4C 04 00 53 40 00 13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(One(BuildLabelPositions({.printPosition = c.print, .tearPosition = c.tear})),
                  c.bytes);
    }
}

}  // namespace
