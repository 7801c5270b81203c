/*
 * Checks how page settings are read from a PPD and a raster header, and how an image is placed
 * across the printable width. ReadPageSettings gathers the shaping values and the command form,
 * and that form decides whether the TSPL or the JPL settings are filled in as well. The readers
 * for those two languages are also tested directly for their defaults and enable flags, while
 * PlaceHorizontally is pure arithmetic on a PageShaping filled by hand.
 */
#include "zolvern/filter/page_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "ppd_fixture.h"

namespace {

TEST(PageSettings, HorizontalPlacement) {
    constexpr Alignment kLeft = Alignment::kLeft, kCentre = Alignment::kCentre,
                        kRight = Alignment::kRight;
    // Centring is (canvas - image) / 2 in whole numbers: (576 - 400) / 2 = 88, and 175 / 2 gives
    // 87. Right alignment is the space left over plus the offset: 576 - 500 - 8 = 68. An image
    // wider than the canvas gets a negative x, (576 - 600) / 2 = -12, so callers must be ready to
    // clip on the left.
    struct Case {
        bool adjustment;
        int max_width;
        Alignment alignment;
        int offset, width;
        int x, canvas_width;
    } cases[] = {
        {false, 576, kCentre, 0, 400, 0, 400},   // adjustment off: the canvas is the image
        {true, 0, kCentre, 0, 400, 0, 400},      // no printable width: no placement
        {true, 576, kLeft, 5, 400, 5, 576},      // left, shifted by the offset
        {true, 576, kCentre, 0, 400, 88, 576},   // centred
        {true, 576, kCentre, 0, 401, 87, 576},   // centring truncates toward zero
        {true, 576, kRight, -8, 500, 68, 576},   // right, offset may be negative
        {true, 576, kCentre, 0, 600, -12, 576},  // wider than the canvas: the halves hang over
    };
    for (const Case& c : cases) {
        PageShaping s;
        s.position_adjustment = c.adjustment;
        s.max_printable_width = c.max_width;
        s.alignment = c.alignment;
        s.offset = c.offset;
        // No case expects -1, so an output left unwritten fails the test.
        int x = -1, canvas_width = -1;
        PlaceHorizontally(s, c.width, &x, &canvas_width);
        EXPECT_EQ(x, c.x) << c.offset << " " << c.width;
        EXPECT_EQ(canvas_width, c.canvas_width) << c.offset << " " << c.width;
    }
}

// Numbers the PPD may hold outside the named ones: methods and alignments fall back as the
// filter always read them, flags are any non-zero number, and a command form without an
// encoder stays what it is (the page then fails).
TEST(PageSettings, NumbersBecomeNamedValues) {
    cups_page_header2_t header{};
    // One flags value stands for the four yes/no settings. In the second case they hold -3, 2, 1
    // and 9, and each must read as true. The last case puts the method, the alignment and the
    // command form outside their named values: the first two fall back to ordered dither and left,
    // the third keeps its -1.
    struct Case {
        const char* ppd;
        Binarization binarization;
        Alignment alignment;
        bool flags;
        int conversion;
    } cases[] = {
        {"", Binarization::kOrderedDither, Alignment::kLeft, false, 0},
        {"*ImageBinarizationAlgorithm: \"1\"\n*HorizontalPrintAlignment: \"1\"\n"
         "*StripLeftPadding: \"-3\"\n*StripRightPadding: \"2\"\n*ImageUpsideDownPrint: \"1\"\n"
         "*HorizontalPrintPositionAdjustment: \"9\"\n*ImageCmdConversionAlgorithm: \"5\"\n",
         Binarization::kThreshold, Alignment::kCentre, true, 5},
        {"*ImageBinarizationAlgorithm: \"2\"\n*HorizontalPrintAlignment: \"2\"\n"
         "*ImageCmdConversionAlgorithm: \"77\"\n",
         Binarization::kErrorDiffusion, Alignment::kRight, false, 77},
        {"*ImageBinarizationAlgorithm: \"3\"\n*HorizontalPrintAlignment: \"7\"\n"
         "*ImageCmdConversionAlgorithm: \"-1\"\n",
         Binarization::kOrderedDither, Alignment::kLeft, false, -1},
    };
    for (const Case& c : cases) {
        PpdFixture ppd(c.ppd);
        PageSettings s = ReadPageSettings(ppd.ppd(), header);
        EXPECT_EQ(s.shaping.binarization, c.binarization) << c.ppd;
        EXPECT_EQ(s.shaping.alignment, c.alignment) << c.ppd;
        EXPECT_EQ(s.shaping.strip_left, c.flags) << c.ppd;
        EXPECT_EQ(s.shaping.strip_right, c.flags) << c.ppd;
        EXPECT_EQ(s.shaping.upside_down, c.flags) << c.ppd;
        EXPECT_EQ(s.shaping.position_adjustment, c.flags) << c.ppd;
        // Compared as a number, since values such as 77 and -1 have no named form.
        EXPECT_EQ(static_cast<int>(s.command_conversion), c.conversion) << c.ppd;
    }
}

// The label-language settings come with the page's other settings, and only for their own
// language.
TEST(PageSettings, LabelLanguageSettingsOnlyForTheirLanguage) {
    cups_page_header2_t header{};
    header.HWResolution[0] = header.HWResolution[1] = 203;
    // Each PPD below carries both densities, so only the command form can decide which one is
    // read.
    const std::string label = "*TSPL.DENSITY: \"8\"\n*JPL.DENSITY: \"9\"\n";
    PpdFixture tspl(label + "*ImageCmdConversionAlgorithm: \"4\"\n");
    PpdFixture jpl(label + "*ImageCmdConversionAlgorithm: \"6\"\n");
    // With no command form given the value is 0, which belongs to neither language.
    PpdFixture raster(label);
    PageSettings t = ReadPageSettings(tspl.ppd(), header);
    PageSettings j = ReadPageSettings(jpl.ppd(), header);
    PageSettings r = ReadPageSettings(raster.ppd(), header);
    EXPECT_EQ(t.tspl.density, 8);
    EXPECT_EQ(t.tspl.horizontal_resolution, 203);
    // The PPD does hold a JPL density of 9; the zero shows that it was not read for a TSPL page.
    EXPECT_EQ(t.jpl.density, 0);
    EXPECT_EQ(j.jpl.density, 9);
    EXPECT_EQ(j.jpl.vertical_resolution, 203);
    EXPECT_EQ(j.tspl.density, 0);
    // Neither block has taken the header's 203 dpi, so both still hold their zero.
    EXPECT_EQ(r.tspl.horizontal_resolution + r.jpl.horizontal_resolution, 0);
}

TEST(PageSettings, TsplPaperKindsDensityAndSpeed) {
    cups_page_header2_t header{};
    // The axes differ so that a swap of the two would show.
    header.HWResolution[0] = 203;
    header.HWResolution[1] = 300;
    // Kind 0 still enables the gap but with a height of 0, kind 2 moves the 3 mm to the black
    // line, and kind 3 enables neither. An empty PPD behaves as kind 1.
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
        // The PPDs of this table name no density or speed, and a missing value leaves its enable
        // flag at 0.
        EXPECT_EQ(p.density_enabled, 0);
        EXPECT_EQ(p.speed_enabled, 0);
        EXPECT_EQ(p.offset_enabled + p.tear_enabled + p.peel_enabled, 0);
    }
    // A density of 0 is a real setting: the flag tells it apart from a missing one, so code must
    // test the flag and not the number.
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
    // A density of -1 switches its flag off just as a missing value does, while the speed of 4
    // switches its own on. Paper type, compression, feed and cut have no flag checked here and are
    // passed through as numbers.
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
