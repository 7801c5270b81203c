// Black-mark page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/blackmark.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// Besides the paired edits, each case names the button to press and the builder for its bytes,
// since every button on this page sends a command of its own.
struct BlackMarkCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;              // what the user does on the page
    std::function<void(BlackMarkValues&)> same;  // the same change in values
    // Takes plain builder functions as well as lambdas. The lambdas drop the values for commands
    // that depend on no field, such as the test cut.
    std::function<PageResult(const BlackMarkValues&)> build;
};

TEST(BlackMarkPage, EveryButtonSendsTheBuildersBytes) {
    // Stand for "nothing edited": the page keeps its defaults and so do the values.
    const auto none = [](HWND) {};
    const auto same = [](BlackMarkValues&) {};
    // Distances go out as millimetres times 8, as the fixed bytes in the next test show. The typed
    // width 8192 is the first whole number whose product, 65536, no longer fits in 16 bits; here
    // the page and the builder only have to agree on it. The emptied print field checks the same
    // agreement when there is no number at all.
    const BlackMarkCase cases[] = {
        {"enable", IDC_BLACKMARK_ENABLE, none, same,
         [](const BlackMarkValues&) { return BuildBlackMarkMode(true); }},
        {"disable", IDC_BLACKMARK_DISABLE, none, same,
         [](const BlackMarkValues&) { return BuildBlackMarkMode(false); }},
        {"search default", IDC_BLACKMARK_SET_SEARCH, none, same, BuildBlackMarkSearchDistance},
        {"search typed", IDC_BLACKMARK_SET_SEARCH,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_SEARCH, u"120"); },
         [](BlackMarkValues& v) { v.searchDistance = u"120"; }, BuildBlackMarkSearchDistance},
        {"width default", IDC_BLACKMARK_SET_WIDTH, none, same, BuildBlackMarkWidth},
        {"width typed", IDC_BLACKMARK_SET_WIDTH,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_WIDTH, u"8192"); },
         [](BlackMarkValues& v) { v.width = u"8192"; }, BuildBlackMarkWidth},
        {"cut default", IDC_BLACKMARK_SET_CUT, none, same, BuildBlackMarkCutPosition},
        {"cut forward", IDC_BLACKMARK_SET_CUT,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_CUT, u"12"); },
         [](BlackMarkValues& v) { v.cutDistance = u"12"; }, BuildBlackMarkCutPosition},
        {"cut backward", IDC_BLACKMARK_SET_CUT,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_CUT, u"-5"); },
         [](BlackMarkValues& v) { v.cutDistance = u"-5"; }, BuildBlackMarkCutPosition},
        {"print default", IDC_BLACKMARK_SET_PRINT, none, same, BuildBlackMarkPrintPosition},
        {"print typed", IDC_BLACKMARK_SET_PRINT,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_PRINT, u"7"); },
         [](BlackMarkValues& v) { v.printDistance = u"7"; }, BuildBlackMarkPrintPosition},
        {"print emptied", IDC_BLACKMARK_SET_PRINT,
         [](HWND p) { TypeText(p, IDC_BLACKMARK_PRINT, u""); },
         [](BlackMarkValues& v) { v.printDistance = u""; }, BuildBlackMarkPrintPosition},
        {"test print", IDC_BLACKMARK_TEST_PRINT, none, same,
         [](const BlackMarkValues&) { return BuildBlackMarkTestPrint(); }},
        {"test cut", IDC_BLACKMARK_TEST_CUT, none, same,
         [](const BlackMarkValues&) { return BuildBlackMarkTestCut(); }},
    };
    PageHarness harness;
    for (const BlackMarkCase& c : cases) {
        // Created afresh so that text typed for one case cannot reach the next.
        HWND page = harness.Create(CreateBlackMarkPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        BlackMarkValues values;
        c.same(values);
        const PageResult expected = c.build(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

// The bytes as the printer knows them, so that a builder and a page wrong alike still fail.
TEST(BlackMarkPage, DefaultsAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateBlackMarkPage);
    ASSERT_NE(page, nullptr);
    // The search default of 300 gives 300 * 8 = 2400 = 0x0960, sent low byte first as 60 09, and
    // the width 35 gives 280 = 0x0118, sent as 18 01. Cut and print share one command and differ
    // in the byte after 04 00, 02 for cut and 01 for print. The test print centres the text HELLO
    // WORLD! and then returns to left alignment.
    const struct {
        int button;
        const char* bytes;
    } expected[] = {
        {IDC_BLACKMARK_ENABLE, "1F 1B 1F 80 04 05 06 44 "},
        {IDC_BLACKMARK_DISABLE, "1F 1B 1F 80 04 05 06 66 "},
        {IDC_BLACKMARK_SET_SEARCH, "1F 1B 1F 81 04 05 06 60 09 "},
        {IDC_BLACKMARK_SET_WIDTH, "1F 1B 1F 82 04 05 06 18 01 "},
        {IDC_BLACKMARK_SET_CUT, "1D 28 46 04 00 02 00 00 00 "},
        {IDC_BLACKMARK_SET_PRINT, "1D 28 46 04 00 01 00 00 00 "},
        {IDC_BLACKMARK_TEST_PRINT,
         "1D 0C 1B 61 01 48 45 4C 4C 4F 20 57 4F 52 4C 44 21 0A 1B 61 00 0C "},
        {IDC_BLACKMARK_TEST_CUT, "1D 56 00 "},
    };
    // One page serves all the buttons, so this also shows that a press leaves the fields as they
    // were. The at(0) throws when nothing was sent, which fails the test instead of reading past
    // the end.
    for (const auto& e : expected)
        EXPECT_EQ(Hex(harness.Press(page, e.button, 1).at(0)), e.bytes) << e.button;
    TypeText(page, IDC_BLACKMARK_CUT, u"-5");
    // The sign travels apart from the distance: 01 marks the negative value, then 5 * 8 = 40 =
    // 0x28 follows, low byte first.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLACKMARK_SET_CUT, 1).at(0)),
              "1D 28 46 04 00 02 01 28 00 ");
    DestroyWindow(page);
}

// Typed keys: only the cut field takes a minus sign.
TEST(BlackMarkPage, OnlyTheCutDistanceTakesASign) {
    PageHarness harness;
    HWND page = harness.Create(CreateBlackMarkPage);
    ASSERT_NE(page, nullptr);
    for (int id :
         {IDC_BLACKMARK_SEARCH, IDC_BLACKMARK_WIDTH, IDC_BLACKMARK_CUT, IDC_BLACKMARK_PRINT}) {
        // Clears the default text first, or the typed keys would mix with it.
        SetDlgItemTextW(page, id, L"");
        // Sent as WM_CHAR so that the edit control can refuse a key as it does for a user; setting
        // the text directly would bypass that.
        for (wchar_t key : {L'-', L'5', L'x'}) SendDlgItemMessageW(page, id, WM_CHAR, key, 0);
    }
    // Three keys went in and one stayed: these fields refuse the letter as well as the minus sign.
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_SEARCH), u"5");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_WIDTH), u"5");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_PRINT), u"5");
    // This field takes the x too, so it is the conversion that has to cope with stray letters.
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_CUT), u"-5x");
    // Conversion stops at the first non-digit: -5x is -5 mm.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLACKMARK_SET_CUT, 1).at(0)),
              "1D 28 46 04 00 02 01 28 00 ");
    DestroyWindow(page);
}

// Every tooltip of the page, by control.
const LangText kBlackMarkTips[] = {
    {IDC_BLACKMARK_ENABLE, u"ToolTip_IDCBM_BTNENABLEBM"},
    {IDC_BLACKMARK_DISABLE, u"ToolTip_IDCBM_BTNDISABLEBM"},
    {IDC_BLACKMARK_TEST_PRINT, u"ToolTip_IDCBM_BTNNEXTBM"},
    {IDC_BLACKMARK_TEST_CUT, u"ToolTip_IDCBM_BTNNEXTCUT"},
    {IDC_BLACKMARK_SET_SEARCH, u"ToolTip_IDCBM_BTNSETBMSEARCHDISTANCE"},
    {IDC_BLACKMARK_SET_WIDTH, u"ToolTip_IDCBM_BTNSETBMWIDTH"},
    {IDC_BLACKMARK_SET_CUT, u"ToolTip_IDCBM_BTNSETDISTANCEFROMCUT"},
    {IDC_BLACKMARK_SET_PRINT, u"ToolTip_IDCBM_BTNSETDISTANCEFROMPRINT"},
};

// Compares each tooltip with the language table, so the caller must have set CurrentLanguage
// before it created the page.
void ExpectToolTips(HWND page) {
    for (const LangText& tip : kBlackMarkTips) {
        // A missing key stops here, before the null pointer gets into the comparison below. The
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(GetLangText(tip.key), nullptr);
        EXPECT_EQ(ToolTipText(page, tip.id), GetLangText(tip.key)) << tip.id;
    }
}

TEST(BlackMarkPage, TextsAndDefaultsInBothLanguages) {
    PageHarness harness;
    HWND page = harness.Create(CreateBlackMarkPage);
    ASSERT_NE(page, nullptr);
    // Untouched defaults, in the same millimetres that the buttons convert: 300 here is the 60 09
    // of the search command.
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_SEARCH), u"300");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_WIDTH), u"35");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_CUT), u"0");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_PRINT), u"0");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_ENABLE), u"ENABLE");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_CUT_UNIT), u"mm CUT");
    ExpectToolTips(page);
    // A literal text next to the table check, because a wrong entry in the table would satisfy
    // ExpectToolTips.
    EXPECT_EQ(ToolTipText(page, IDC_BLACKMARK_SET_WIDTH), u"The width of the black label blocks");
    SavePageImageIfAsked(page, L"blackmark_en");
    DestroyWindow(page);

    // Has to come before Create: the first page was made in English, and a new one is needed to
    // show the Chinese texts.
    CurrentLanguage = LANG_CHINESE;
    page = harness.Create(CreateBlackMarkPage);
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_ENABLE), u"设置黑标模式");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_CUT_LABEL), u"找到黑标后进纸");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_PRINT_UNIT), u"mm 打印");
    EXPECT_EQ(ControlText(page, IDC_BLACKMARK_TEST_PRINT), u"测试打印");
    ExpectToolTips(page);
    EXPECT_EQ(ToolTipText(page, IDC_BLACKMARK_SET_WIDTH), u"黑标区块的宽度");
    SavePageImageIfAsked(page, L"blackmark_zh");
    // The language is global to the test program; left on Chinese, it would change the pages of
    // later tests.
    CurrentLanguage = LANG_ENGLISH;
    DestroyWindow(page);
}

}  // namespace
