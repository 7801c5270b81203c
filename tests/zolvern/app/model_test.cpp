/*
 * Checks that a PPD yields the right IPP-facing printer description and that serial device URIs
 * are parsed strictly. The model tests open a PPD, run DescribeModel over it and compare names,
 * media, margins and default choices. The receipt test also goes the other way, from a job's IPP
 * values back to PPD choices. The PPD stays open until a test is done with the description made
 * from it. The URI cases are a plain table and need no PPD.
 */
#include "zolvern/app/model.h"
#include "zolvern/app/ipp_options.h"
#include "zolvern/app/serial_uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The caller owns the result and closes it with ppdClose; it is null when the PPD cannot be
// opened, so the tests assert it before use.
ppd_file_t* OpenPpd(const char* name) {
    return ppdOpenFile((std::string(ZOLVERN_PPD_DIR) + "/" + name).c_str());
}

// The result points into m.options, so it is valid only while m lives and its options stay
// unchanged. Null means no such option, which a test can also expect.
const ModelOption* FindOption(const ModelDescription& m, const std::string& name) {
    for (const ModelOption& o : m.options) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

// A capital after a small letter or a digit starts a new word, but a digit does not, so
// "PaperSave2Top" gives "paper-save2-top". A run of capitals stays one word, and a dot becomes a
// hyphen.
TEST(AppModel, NamesAreIppKeywords) {
    const struct {
        const char* in;
        const char* name;
    } kNames[] = {{"CutAfterPage", "cut-after-page"},
                  {"TSPL.DENSITY", "tspl-density"},
                  {"JPL.FINISHPRINTCUT", "jpl-finishprintcut"},
                  {"ImageCmdConversionAlgorithm", "image-cmd-conversion-algorithm"},
                  {"PaperSave2Top", "paper-save2-top"}};
    for (const auto& n : kNames) EXPECT_EQ(IppNameForKeyword(n.in), n.name) << n.in;
    // The space and the slash each turn into a hyphen; a text of nothing but hyphens leaves an
    // empty keyword.
    EXPECT_EQ(IppKeywordForText("2 in/s"), "2-in-s");
    EXPECT_EQ(IppKeywordForText("Error Diffusion"), "error-diffusion");
    EXPECT_EQ(IppKeywordForText("--"), "");
}

// The receipt model: roll widths, margins, the custom range and every option with the PPD's
// default choice; a job's keywords mark back the PPD choices they came from.
TEST(AppModel, ReceiptFromItsPpd) {
    ppd_file_t* ppd = OpenPpd("zolvern-80mm-receipt.ppd");
    ASSERT_NE(ppd, nullptr);
    ModelDescription m;
    ASSERT_TRUE(DescribeModel(ppd, &m));
    EXPECT_EQ(m.nickname, "Zolvern 80mm Receipt");
    EXPECT_FALSE(m.label);
    EXPECT_EQ(m.default_resolution, 203);
    ASSERT_EQ(m.media.size(), 3u);
    EXPECT_EQ(m.media[m.default_media].pwg_name, "om_80x210mm_80x210mm");
    EXPECT_EQ(m.left_right_margin, 400);
    EXPECT_EQ(m.custom_min, "custom_min_80x25mm");
    EXPECT_EQ(m.custom_max, "custom_max_80x3000mm");
    const ModelOption* cut = FindOption(m, "cut-after-job");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->choices[cut->default_choice].keyword, "no");
    const ModelOption* save = FindOption(m, "paper-save-top");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->choices[save->default_choice].choice, "24");
    // The page size is offered through the media list, so it must not show up again as a vendor
    // option.
    EXPECT_EQ(FindOption(m, "page-size"), nullptr);

    cups_option_t* values = nullptr;
    // cupsAddOption may move the array and returns the new count, so both are carried from call to
    // call.
    int n = cupsAddOption("cut-after-job", "partial-cut", 0, &values);
    n = cupsAddOption("image-binarization-algorithm", "error-diffusion", n, &values);
    n = cupsAddOption("cash-drawer", "no-such-drawer", n, &values);
    cups_option_t* marked = nullptr;
    std::vector<std::string> refused;
    // Three values go in: two name known choices and are marked, the third goes to refused and is
    // not counted.
    const int count = VendorValuesToPpdOptions(m, n, values, &marked, &refused);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(refused, std::vector<std::string>{"cash-drawer=no-such-drawer"});
    EXPECT_STREQ(cupsGetOption("CutAfterJob", count, marked), "Partial");
    EXPECT_STREQ(cupsGetOption("ImageBinarizationAlgorithm", count, marked), "2");
    cupsFreeOptions(count, marked);
    cupsFreeOptions(n, values);
    ppdClose(ppd);
}

TEST(AppModel, LabelsFromTheirPpds) {
    const struct {
        const char* ppd;
        const char* default_media;
        const char* option;
    } kModels[] = {{"zolvern-4in-label-tspl.ppd", "oe_4x6in_4x6in", "tspl-density"},
                   {"zolvern-80mm-label-jpl.ppd", "om_80x50mm_80x50mm", "jpl-finishprintcut"},
                   {"zolvern-2in-label.ppd", "om_50x30mm_50x30mm", "image-binarization-algorithm"}};
    for (const auto& k : kModels) {
        ppd_file_t* ppd = OpenPpd(k.ppd);
        ASSERT_NE(ppd, nullptr) << k.ppd;
        ModelDescription m;
        ASSERT_TRUE(DescribeModel(ppd, &m)) << k.ppd;
        EXPECT_TRUE(m.label) << k.ppd;
        EXPECT_EQ(m.media[m.default_media].pwg_name, k.default_media) << k.ppd;
        EXPECT_EQ(m.left_right_margin, 0) << k.ppd;
        EXPECT_NE(FindOption(m, k.option), nullptr) << k.ppd;
        ppdClose(ppd);
    }
}

}  // namespace

namespace {

TEST(AppSerialUri, PathAndSpeed) {
    const struct {
        const char* uri;
        bool ok;
        const char* path;
        int baud;
    } kCases[] = {
        {"serial:///dev/ttyUSB0", true, "/dev/ttyUSB0", 19200},
        {"serial:///dev/ttyS1?baud=115200", true, "/dev/ttyS1", 115200},
        {"serial:///dev/ttyS1?baud=1234", false, "", 0},  // no such speed
        {"serial:///dev/ttyS1?baud=", false, "", 0},
        {"serial:///dev/ttyS1?parity=odd", false, "", 0},  // only the speed is an option
        {"serial://dev/ttyS1", false, "", 0},              // not an absolute path
        {"serial:///dev/../etc/passwd", false, "", 0},
        {"socket://127.0.0.1", false, "", 0},
    };
    for (const auto& c : kCases) {
        SerialUri uri;
        EXPECT_EQ(ParseSerialUri(c.uri, &uri), c.ok) << c.uri;
        // Only the return value is compared for a refused URI; its path and speed are not looked
        // at.
        if (!c.ok) continue;
        EXPECT_EQ(uri.path, c.path) << c.uri;
        EXPECT_EQ(uri.baud, c.baud) << c.uri;
    }
}

}  // namespace
