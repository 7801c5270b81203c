/*
 * Checks the warnings written when a job asks for option values the printer's PPD does not take.
 * Warnings marks the options in a fresh PPD, hands the same options as a parsed list to
 * WarnAboutJobOptions and returns the text it wrote, so each test compares whole output, and an
 * empty string means silence. The tests cover accepted values, unknown choices, text that tries to
 * start a new line, settings the PPD has no option for, and custom sizes beyond the limits.
 */
#include "zolvern/filter/option_warnings.h"

#include <gtest/gtest.h>

#include <string>

#include "ppd_fixture.h"

namespace {

// A numeric option, a command option, a True/False one, and custom sizes from 1 in x 10 mm to
// 108 mm x 1 m.
const std::string kPpd =
    "*OpenUI *ImageBinarizationAlgorithm/Halftoning: PickOne\n"
    "*OrderDependency: 15 AnySetup *ImageBinarizationAlgorithm\n"
    "*DefaultImageBinarizationAlgorithm: 0\n"
    "*ImageBinarizationAlgorithm 0/Ordered Dither: \"\"\n"
    "*ImageBinarizationAlgorithm 1/Threshold: \"\"\n"
    "*ImageBinarizationAlgorithm 2/Error Diffusion: \"\"\n"
    "*CloseUI: *ImageBinarizationAlgorithm\n"
    "*OpenUI *CutAfterPage/Cut After Each Page: PickOne\n"
    "*OrderDependency: 23.5 AnySetup *CutAfterPage\n*DefaultCutAfterPage: None\n"
    "*CutAfterPage None/No: \"\"\n*CutAfterPage Full/Full Cut: \"%1d 56 41 00\"\n"
    "*CloseUI: *CutAfterPage\n" +
    PpdOption("Mirror", "15", "False", {{"False", ""}, {"True", ""}}) +
    "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: L4x6\n*PageSize L4x6: \"\"\n*CloseUI: *PageSize\n"
    "*PaperDimension L4x6: \"288 432\"\n*ImageableArea L4x6: \"0 0 288 432\"\n"
    "*VariablePaperSize: True\n*MaxMediaWidth: \"306.141754\"\n*MaxMediaHeight: \"2834.645752\"\n"
    "*HWMargins: 0 0 0 0\n"
    "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"\n"
    "*ParamCustomPageSize Width: 1 points 72 306.141754\n"
    "*ParamCustomPageSize Height: 2 points 28.346458 2834.645752\n"
    "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
    "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
    "*ParamCustomPageSize Orientation: 5 int 0 0\n";

// The options go in twice: the fixture marks them, which settles the choice in force that a
// warning names, and the list parsed here keeps the values as the job gave them.
std::string Warnings(const char* options, const std::string& ppd = kPpd) {
    PpdFixture fixture(ppd, options);
    EXPECT_NE(fixture.ppd(), nullptr);
    // CaptureOutput takes a plain function pointer, which a lambda with captures cannot become, so
    // the arguments travel through this struct.
    struct Context {
        ppd_file_t* ppd;
        int count;
        cups_option_t* options;
    } c{fixture.ppd(), 0, nullptr};
    c.count = cupsParseOptions(options, 0, &c.options);
    std::string text = CaptureOutput(
        [](FILE* out, void* p) {
            auto* c = static_cast<Context*>(p);
            WarnAboutJobOptions(c->ppd, c->count, c->options, out);
        },
        &c);
    cupsFreeOptions(c.count, c.options);
    return text;
}

TEST(OptionWarnings, ValuesThePpdTakesPassQuietly) {
    // Accepted forms include a choice in other letter case, the "noMirror" shorthand for a false
    // value, and custom sizes exactly on a limit, such as 108 x 1000 mm or 1 inch across. Job
    // attributes and unknown names pass without a word too.
    for (const char* options :
         {"", "ImageBinarizationAlgorithm=2 CutAfterPage=Full", "Mirror=true", "noMirror",
          "PageSize=L4x6", "PageSize=Custom.60x40mm", "PageSize=Custom.108x1000mm",
          "media=Custom.1x0.5in", "job-uuid=urn:uuid:1 Unknown=7 number-up=1"}) {
        EXPECT_EQ(Warnings(options), "") << options;
    }
}

TEST(OptionWarnings, OneLinePerValueTheChoiceInForceNamed) {
    // libcups keeps parsed options sorted by name, so CutAfterPage is reported first although the
    // job gave it second. Each warning names the default that stays marked, because the unknown
    // value selects nothing.
    EXPECT_EQ(Warnings("ImageBinarizationAlgorithm=7 CutAfterPage=Bogus"),
              "WARNING: CutAfterPage=Bogus is not among the choices for Cut After "
              "Each Page; using None (No)\n"
              "WARNING: ImageBinarizationAlgorithm=7 is not among the choices for "
              "Halftoning; using 0 (Ordered Dither)\n");
}

// The print system acts on some lines of the filter's standard error ("PPD:" sets the queue's
// defaults): a value given by whoever prints never starts a line, and a long one is cut.
TEST(OptionWarnings, ValuesNeverStartALineOfTheirOwn) {
    // The line feed inside the quoted value comes out as "?", which keeps "PPD:" in the middle of
    // the warning's line.
    EXPECT_EQ(Warnings("CutAfterPage='x\nPPD: *DefaultCutAfterPage Full'"),
              "WARNING: CutAfterPage=x?PPD: *DefaultCutAfterPage Full is not among the choices "
              "for Cut After Each Page; using None (No)\n");
    // Carriage return and line feed are replaced one by one, hence two question marks.
    EXPECT_EQ(Warnings("TSPL.DENSITY='\r\nATTR: x'"),
              "WARNING: TSPL.DENSITY=??ATTR: x is not an option of this printer; its own setting "
              "is used\n");
    // Of the 200 characters the first 80 are kept, and "..." marks the cut.
    const std::string longValue(200, 'v');
    EXPECT_EQ(Warnings(("CutAfterPage=" + longValue).c_str()),
              "WARNING: CutAfterPage=" + longValue.substr(0, 80) +
                  "... is not among the choices for Cut After Each Page; using None (No)\n");
}

TEST(OptionWarnings, SettingThisPrinterOffersNoOptionFor) {
    // Unlike Unknown=7 above, these names draw a warning although kPpd has no such option. The
    // output again follows the sorted names, not the order given.
    EXPECT_EQ(Warnings("TSPL.DENSITY=10 PaperSaveTop=8"),
              "WARNING: PaperSaveTop=8 is not an option of this printer; its own setting is used\n"
              "WARNING: TSPL.DENSITY=10 is not an option of this printer; its own setting is "
              "used\n");
}

TEST(OptionWarnings, CustomSizeOutsideTheLimitsAndTheNearestUsed) {
    // Each side is brought to its own limit and the other is left alone: 200 x 30 mm becomes 108 x
    // 30, while 10 x 2000 mm misses both limits and becomes 25.4 x 1000. The limits are the PPD's
    // points in millimetres, so 306.141754 * 25.4 / 72 prints as 108.0. In the last case media
    // sorts before PageSize, so the single warning carries its name.
    struct Case {
        const char* options;
        const char* warning;
    } cases[] = {
        {"PageSize=Custom.200x30mm",
         "WARNING: PageSize=Custom.200x30mm is outside the sizes this printer takes (25.4 to "
         "108.0 mm across, 10.0 to 1000.0 mm long); using 108.0 x 30.0 mm\n"},
        {"PageSize=Custom.50x5mm",
         "WARNING: PageSize=Custom.50x5mm is outside the sizes this printer takes (25.4 to "
         "108.0 mm across, 10.0 to 1000.0 mm long); using 50.0 x 10.0 mm\n"},
        // Given twice, told once.
        {"media=Custom.10x2000mm PageSize=Custom.10x2000mm",
         "WARNING: media=Custom.10x2000mm is outside the sizes this printer takes (25.4 to "
         "108.0 mm across, 10.0 to 1000.0 mm long); using 25.4 x 1000.0 mm\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Warnings(c.options), c.warning) << c.options;
}

TEST(OptionWarnings, CustomSizeWhereThePpdTakesNone) {
    // Without a CustomPageSize entry there are no limits to quote, so a custom size is reported
    // like any unknown choice. PageSize has no text of its own here; "Media Size" is the name
    // libcups gives it.
    const std::string fixed_sizes =
        "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
        "*DefaultPageSize: L4x6\n*PageSize L4x6/4 x 6 in: \"\"\n*CloseUI: *PageSize\n"
        "*PaperDimension L4x6: \"288 432\"\n*ImageableArea L4x6: \"0 0 288 432\"\n";
    EXPECT_EQ(Warnings("PageSize=Custom.60x40mm", fixed_sizes),
              "WARNING: PageSize=Custom.60x40mm is not among the choices for Media Size; using "
              "L4x6 (4 x 6 in)\n");
}

}  // namespace
