// Cutter page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/cutter.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// Each row states one change twice, once through the controls and once in a CutterValues, so the
// bytes the page sends can be compared with what the builder makes of the same input.
struct CutterCase {
    const char* name;
    std::function<void(HWND)> edit;           // what the user does on the page
    std::function<void(CutterValues&)> same;  // the same change in values
};

TEST(CutterPage, SetSendsTheBuildersBytes) {
    const CutterCase cases[] = {
        {"defaults", [](HWND) {}, [](CutterValues&) {}},
        {"three counts",
         [](HWND p) {
             TypeText(p, IDC_CUTTER_RETURN, u"300");
             TypeText(p, IDC_CUTTER_FULL_CUT, u"1000");
             // 70000 is 0x011170 and does not fit in 16 bits, so this field shows whether the
             // third byte of a count is kept.
             TypeText(p, IDC_CUTTER_HALF_CUT, u"70000");
         },
         [](CutterValues& v) {
             v.returnStep = u"300";
             v.fullCutStep = u"1000";
             v.halfCutStep = u"70000";
         }},
        // Beyond 24 bits only the low bits go out.
        {"one field too large", [](HWND p) { TypeText(p, IDC_CUTTER_FULL_CUT, u"16777217"); },
         [](CutterValues& v) { v.fullCutStep = u"16777217"; }},
    };
    PageHarness harness;
    for (const CutterCase& c : cases) {
        // Each case gets a new page, so text typed for one case cannot reach the next.
        HWND page = harness.Create(CreateCutterPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        // Left at its defaults, this has to match a page nobody touched, which is what the
        // "defaults" row checks. For 16777217 (2^24 + 1) both sides have to come down to 00 00 01.
        CutterValues values;
        c.same(values);
        ExpectPressSends(harness, page, IDC_CUTTER_SET, BuildCutterSteps(values), c.name);
        DestroyWindow(page);
    }
}

TEST(CutterPage, StepsAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateCutterPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_CUTTER_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Empty fields count as zero. Five head bytes come first, then three counts of three bytes
    // each, 14 bytes in all.
    EXPECT_EQ(Hex(sent[0]), "1F 28 43 09 00 00 00 00 00 00 00 00 00 00 ");

    TypeText(page, IDC_CUTTER_RETURN, u"300");
    TypeText(page, IDC_CUTTER_FULL_CUT, u"1000");
    TypeText(page, IDC_CUTTER_HALF_CUT, u"70000");
    sent = harness.Press(page, IDC_CUTTER_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The counts go out high byte first in the order return, full cut, half cut: 300 is 00 01 2C,
    // 1000 is 00 03 E8 and 70000 is 01 11 70. Fixed bytes are used here because a comparison with
    // the builder would not notice a mistake in the builder itself.
    EXPECT_EQ(Hex(sent[0]), "1F 28 43 09 00 00 01 2C 00 03 E8 01 11 70 ");
    DestroyWindow(page);
}

TEST(CutterPage, ShowsItsTextsAndEmptyFields) {
    PageHarness harness;
    for (int language : {1, 0}) {
        // Set before the page is created, and each pass creates its own page, so the texts read
        // below belong to this language.
        CurrentLanguage = language;
        HWND page = harness.Create(CreateCutterPage);
        EXPECT_EQ(ControlText(page, IDC_CUTTER_RETURN_LABEL),
                  language == 1 ? u"Return Step" : u"返回步数");
        EXPECT_EQ(ControlText(page, IDC_CUTTER_FULL_CUT_LABEL),
                  language == 1 ? u"FullCut Step" : u"全切步数");
        EXPECT_EQ(ControlText(page, IDC_CUTTER_HALF_CUT_LABEL),
                  language == 1 ? u"HalfCut Step" : u"半切步数");
        EXPECT_EQ(ControlText(page, IDC_CUTTER_SET),
                  language == 1 ? u"Set Cutter Step" : u"设置切刀步数");
        for (int id : {IDC_CUTTER_RETURN, IDC_CUTTER_FULL_CUT, IDC_CUTTER_HALF_CUT}) {
            EXPECT_EQ(ControlText(page, id), u"");
            // Digits only: the edit itself keeps letters out.
            EXPECT_NE(GetWindowLongW(GetDlgItem(page, id), GWL_STYLE) & ES_NUMBER, 0);
        }
        SavePageImageIfAsked(page, language == 1 ? L"cutter_en" : L"cutter_zh");
        DestroyWindow(page);
    }
    // The loop ends with language 0. CurrentLanguage is shared by the whole process, so it goes
    // back to 1 for the tests that run later.
    CurrentLanguage = 1;
}

}  // namespace
