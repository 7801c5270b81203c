/*
 * Checks how a picture-sized raster page is put back on its full label, and how a custom size
 * outside the PPD's limits is brought to the nearest one allowed. Make turns short table rows into
 * raster headers, PpdFixture opens the label PPD with the job's options marked, and PictureOnLabel
 * and FitCustomSize answer true only when the caller has a frame to use. A frame holds the label's
 * width and height in pixels, then the x and y of the picture's top-left corner on it.
 * FitCustomSize changes the frame it is given, so that frame must be filled before the call.
 */
#include "zolvern/filter/label_page.h"

#include <gtest/gtest.h>

#include <string>

#include "ppd_fixture.h"

namespace {

// One stock label of 80 x 50 mm and custom sizes, as the label PPDs describe them.
const std::string kLabelPpd =
    "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: L80x50\n*PageSize L80x50: \"\"\n*CloseUI: *PageSize\n"
    "*PaperDimension L80x50: \"226.772 141.732\"\n"
    "*ImageableArea L80x50: \"0 0 226.772 141.732\"\n"
    "*VariablePaperSize: True\n*MaxMediaWidth: \"306\"\n*MaxMediaHeight: \"2834\"\n"
    "*HWMargins: 0 0 0 0\n"
    "*OpenUI *Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n"
    "*DefaultResolution: 203dpi\n*Resolution 203dpi: \"\"\n*CloseUI: *Resolution\n"
    "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"\n"
    "*ParamCustomPageSize Width: 1 points 72 306\n"
    "*ParamCustomPageSize Height: 2 points 28 2834\n"
    "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
    "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
    "*ParamCustomPageSize Orientation: 5 int 0 0\n";

// The fields stand in the order of the table rows below: page and box in whole points, each
// followed by its exact form, then the raster's size in pixels. Boxes run left, bottom, right, top
// with the origin at the page's bottom, so a picture's distance from the top is the page height
// less box[3]. Zeros in an exact field stand for a header that does not carry it.
struct Header {
    unsigned page[2];
    float exact_page[2];
    unsigned box[4];
    float exact_box[4];
    unsigned pixels[2];
};

// Fields not named here stay zero. The resolution is the one choice kLabelPpd offers; a test that
// needs another overwrites it afterwards.
cups_page_header2_t Make(const Header& in) {
    cups_page_header2_t h{};
    h.HWResolution[0] = h.HWResolution[1] = 203;
    for (int i = 0; i < 2; ++i) {
        h.PageSize[i] = in.page[i];
        h.cupsPageSize[i] = in.exact_page[i];
    }
    for (int i = 0; i < 4; ++i) {
        h.ImagingBoundingBox[i] = in.box[i];
        h.cupsImagingBBox[i] = in.exact_box[i];
    }
    h.cupsWidth = in.pixels[0];
    h.cupsHeight = in.pixels[1];
    return h;
}

// Headers as the image filter and the PDF renderer write them for the same labels.
TEST(LabelPage, PictureGoesBackOnItsLabel) {
    // Points become pixels as points * 203 / 72, rounded to nearest. In the first case 288 x 432
    // points give 812 x 1218, and the gap above the box, 432 - 408 = 24 points, gives y = 68. In
    // the third the PPD's height of 141.732 less the box's 141 would give y = 2, but 2 + 399 rows
    // pass the label's 400, so y is held to 1.
    struct Case {
        const char* what;
        const char* options;
        Header header;
        bool framed;
        PageFrame frame;
    } cases[] = {
        {"4 x 6 in, a picture narrower than the label's aspect",
         "",
         {{288, 432}, {288, 432}, {0, 24, 288, 408}, {0, 24, 288, 408}, {812, 1082}},
         true,
         {812, 1218, 0, 68}},
        {"80 x 50 mm: whole points rounded down, the exact size in the header",
         "",
         {{226, 141},
          {226.772f, 141.732f},
          {7, 0, 219, 141},
          {7.08662f, 0, 219.685f, 141.732f},
          {599, 399}},
         true,
         {639, 400, 20, 0}},
        {"80 x 50 mm without the exact size: the job's page size in the PPD; the box's whole "
         "points would put the picture a row past the label's end",
         "",
         {{226, 141}, {0, 0}, {7, 0, 219, 141}, {0, 0, 0, 0}, {599, 399}},
         true,
         {639, 400, 20, 1}},
        {"no imaging box: the picture at the top-left corner",
         "",
         {{226, 141}, {226.772f, 141.732f}, {0, 0, 0, 0}, {0, 0, 0, 0}, {599, 399}},
         true,
         {639, 400, 0, 0}},
        {"custom size: the page is cut to the picture, the label is the PPD's",
         "PageSize=Custom.60x40mm",
         {{170, 57}, {170.579f, 57.1929f}, {0, 0, 170, 56}, {0, 0, 170.079f, 56.6929f}, {479, 159}},
         true,
         {480, 320, 0, 0}},
        {"a whole PDF page",
         "",
         {{227, 142},
          {226.772f, 141.732f},
          {0, 0, 227, 142},
          {0, 0, 226.772f, 141.732f},
          {639, 400}},
         false,
         {}},
        {"a whole custom PDF page",
         "PageSize=Custom.60x40mm",
         {{170, 113},
          {170.079f, 113.386f},
          {0, 0, 170, 113},
          {0, 0, 170.079f, 113.386f},
          {480, 320}},
         false,
         {}},
        {"pixels beyond the page (page size from the pixels, rounded down)",
         "",
         {{204, 141}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {576, 400}},
         false,
         {}},
        {"a page too large to hold",
         "",
         {{4000000000u, 4000000000u}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {100, 100}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        PpdFixture fixture(kLabelPpd, c.options);
        // The calls below need an open PPD, so a failure to parse it ends the test here.
        ASSERT_NE(fixture.ppd(), nullptr);
        PageFrame frame;
        const bool framed = PictureOnLabel(fixture.ppd(), Make(c.header), &frame);
        EXPECT_EQ(framed, c.framed) << c.what;
        // A frame has meaning only after a true answer; a wrong answer has already been reported
        // by the line above.
        if (!framed || !c.framed) continue;
        EXPECT_EQ(frame.width, c.frame.width) << c.what;
        EXPECT_EQ(frame.height, c.frame.height) << c.what;
        EXPECT_EQ(frame.x, c.frame.x) << c.what;
        EXPECT_EQ(frame.y, c.frame.y) << c.what;
    }
}

// The label is sized from the header's resolution: one the PPD does not offer (a raster not
// made for this printer) leaves the pixels as they stand, where 776,753,226 dpi made a
// 20-row picture a label of 75 million rows.
TEST(LabelPage, OnlyTheResolutionsOfThePpdMakeALabel) {
    // Both axes must match an offered resolution: a zero on either one, or a correct 203 beside a
    // wrong value, is refused just like two wrong values.
    struct Case {
        unsigned xres, yres;
    } cases[] = {{203, 0}, {0, 203}, {300, 300}, {203, 406}, {203, 776753226}};
    for (const Case& c : cases) {
        PpdFixture fixture(kLabelPpd);
        cups_page_header2_t h =
            Make({{288, 432}, {288, 432}, {0, 24, 288, 408}, {0, 24, 288, 408}, {812, 1082}});
        h.HWResolution[0] = c.xres;
        h.HWResolution[1] = c.yres;
        // The starting height of 20 is what must survive the refused FitCustomSize call below.
        PageFrame frame{48, 20, 0, 0};
        EXPECT_FALSE(PictureOnLabel(fixture.ppd(), h, &frame)) << c.xres << "x" << c.yres;
        // At 203 x 203 dpi a 5 mm length is under the PPD's minimum and would grow the frame, so
        // only the resolution can be the reason for the refusal here.
        PpdFixture custom(kLabelPpd, "PageSize=Custom.50x5mm");
        EXPECT_FALSE(FitCustomSize(custom.ppd(), h, &frame)) << c.xres << "x" << c.yres;
        EXPECT_EQ(frame.height, 20) << c.xres << "x" << c.yres;
    }
}

// A custom size beyond the limits: the page keeps its centre and top, or grows white.
TEST(LabelPage, CustomSizeOutsideTheLimitsFitsTheNearest) {
    // The limits in pixels are 72 to 306 points across, or 203 to 863, and at least 28 points
    // long, or 79. A page 1598 wide is cut to 863 with x = (863 - 1598) / 2 = -367, truncated
    // toward zero, so both sides lose the same. A page that grows keeps its x, and the added white
    // lies to the right or below.
    struct Case {
        const char* options;
        PageFrame before, after;
    } cases[] = {
        {"PageSize=Custom.200x30mm", {1598, 240, 0, 0}, {863, 240, -367, 0}},
        {"PageSize=Custom.50x5mm", {400, 40, 0, 0}, {400, 79, 0, 0}},
        {"PageSize=Custom.20x30mm", {160, 240, 0, 0}, {203, 240, 0, 0}},
        // An image on a custom size, already on its label.
        {"PageSize=Custom.50x5mm", {400, 40, 20, 0}, {400, 79, 20, 0}},
    };
    for (const Case& c : cases) {
        PpdFixture fixture(kLabelPpd, c.options);
        cups_page_header2_t h{};
        // Only the resolution is filled in, so the result rests on the frame, the PPD and its
        // marked size.
        h.HWResolution[0] = h.HWResolution[1] = 203;
        PageFrame frame = c.before;
        EXPECT_TRUE(FitCustomSize(fixture.ppd(), h, &frame)) << c.options;
        EXPECT_EQ(frame.width, c.after.width) << c.options;
        EXPECT_EQ(frame.height, c.after.height) << c.options;
        EXPECT_EQ(frame.x, c.after.x) << c.options;
        EXPECT_EQ(frame.y, c.after.y) << c.options;
    }
    // No custom size, one inside the limits and one exactly on them, 72 points across and 2834
    // long, need no change: the answer is false and the frame stays as given.
    for (const char* options : {"", "PageSize=Custom.60x40mm", "PageSize=Custom.72x2834"}) {
        PpdFixture fixture(kLabelPpd, options);
        cups_page_header2_t h{};
        h.HWResolution[0] = h.HWResolution[1] = 203;
        PageFrame frame{480, 320, 0, 0};
        EXPECT_FALSE(FitCustomSize(fixture.ppd(), h, &frame)) << options;
        EXPECT_EQ(frame.width, 480) << options;
    }
}

}  // namespace
