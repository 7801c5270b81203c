#include "zolvern/filter/page_settings.h"

#include <gtest/gtest.h>

#include "ppd_fixture.h"

namespace {

TEST(PageSettings, HorizontalPlacement) {
    struct Case {
        int adjustment, max_width, alignment, offset, width;
        int x, canvas_width;
    } cases[] = {
        {0, 576, 1, 0, 400, 0, 400},    // adjustment off: the canvas is the image
        {1, 0, 1, 0, 400, 0, 400},      // no printable width: no placement
        {1, 576, 0, 5, 400, 5, 576},    // left, shifted by the offset
        {1, 576, 1, 0, 400, 88, 576},   // centred
        {1, 576, 1, 0, 401, 87, 576},   // centring truncates toward zero
        {1, 576, 2, -8, 500, 68, 576},  // right, offset may be negative
        {1, 576, 7, 3, 500, 3, 576},    // unknown alignment counts as left
        {1, 576, 1, 0, 600, -12, 576},  // wider than the canvas: the halves hang over
    };
    for (const Case& c : cases) {
        PageSettings s;
        s.position_adjustment = c.adjustment;
        s.max_printable_width = c.max_width;
        s.alignment = c.alignment;
        s.offset = c.offset;
        int x = -1, canvas_width = -1;
        PlaceHorizontally(s, c.width, &x, &canvas_width);
        EXPECT_EQ(x, c.x) << c.alignment << " " << c.width;
        EXPECT_EQ(canvas_width, c.canvas_width) << c.alignment << " " << c.width;
    }
}

TEST(PageSettings, TsplPaperKindsDensityAndSpeed) {
    cups_page_header2_t header{};
    header.HWResolution[0] = 203;
    header.HWResolution[1] = 300;
    struct Case {
        const char* ppd;
        int gap, bline;
        double gap_height, bline_height;
    } cases[] = {
        {"", 1, 0, 3.0, 0.0},  // default kind 1: 3 mm gaps
        {"*TSPL.PAPERTYPE: \"0\"\n", 1, 0, 0.0, 0.0},
        {"*TSPL.PAPERTYPE: \"2\"\n", 0, 1, 0.0, 3.0},
        {"*TSPL.PAPERTYPE: \"3\"\n", 0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        PpdFixture ppd(c.ppd);
        TSPLPrintParam p = ReadTSPLPrintParam(ppd.ppd(), header);
        EXPECT_EQ(p.horizontal_resolution, 203);
        EXPECT_EQ(p.vertical_resolution, 300);
        EXPECT_EQ(p.reference_enabled, 1);
        EXPECT_EQ(p.gap_enabled, c.gap) << c.ppd;
        EXPECT_EQ(p.black_line_enabled, c.bline) << c.ppd;
        EXPECT_EQ(p.gap_height, c.gap_height) << c.ppd;
        EXPECT_EQ(p.black_line_height, c.bline_height) << c.ppd;
        EXPECT_EQ(p.density_enabled, 0);
        EXPECT_EQ(p.speed_enabled, 0);
        EXPECT_EQ(p.offset_enabled + p.tear_enabled + p.peel_enabled, 0);
    }
    PpdFixture tuned("*TSPL.DENSITY: \"0\"\n*TSPL.SPEED: \"3\"\n");
    TSPLPrintParam p = ReadTSPLPrintParam(tuned.ppd(), header);
    EXPECT_EQ(p.density_enabled, 1);
    EXPECT_EQ(p.density, 0);
    EXPECT_EQ(p.speed_enabled, 1);
    EXPECT_EQ(p.speed, 3);
}

TEST(PageSettings, JplValuesAndEnableFlags) {
    cups_page_header2_t header{};
    header.HWResolution[0] = header.HWResolution[1] = 203;
    PpdFixture ppd(
        "*JPL.PAPERTYPE: \"1\"\n*JPL.IMAGECOMPRESSION: \"2\"\n*JPL.DENSITY: \"-1\"\n"
        "*JPL.SPEED: \"4\"\n*JPL.FINISHPRINTFEED: \"10\"\n*JPL.FINISHPRINTCUT: \"2\"\n");
    JPLPrintParam p = ReadJPLPrintParam(ppd.ppd(), header);
    EXPECT_EQ(p.paper_type, 1);
    EXPECT_EQ(p.image_compression, 2);
    EXPECT_EQ(p.density_enabled, 0);
    EXPECT_EQ(p.speed_enabled, 1);
    EXPECT_EQ(p.speed, 4);
    EXPECT_EQ(p.finish_print_feed, 10);
    EXPECT_EQ(p.finish_print_cut, 2);
}

}  // namespace
