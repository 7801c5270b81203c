// Label page through its real dialog: controls in, bytes at a loopback listener out.
#include "velkar/shell/windows_headers_win.h"
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/label.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// Runs the page's buttons against the builders, then against literal bytes, and last reads the
// lists and texts that it shows. Each table row pairs an edit in the dialog with the same edit in
// a default LabelValues, and the page must send what the row's builder makes of those values. The
// literal bytes catch a mistake that page and builder share. A separate test covers a list with no
// selection, where a press must send nothing. The language is a global and is set back to English
// at the end.
struct LabelCase {
    const char* name;
    int button;
    // A std::function and not a plain pointer type for the values' sake: some builders take no
    // values or a bool, and a lambda in the table gives them this one signature.
    std::function<PageResult(const LabelValues&)> build;
    std::function<void(HWND)> edit;          // what the user does on the page
    std::function<void(LabelValues&)> same;  // the same change in values
};

// The edit for rows that press the button on an untouched page.
void Nothing(HWND) {}
// Goes with Nothing: the values keep their defaults, which must then match what a fresh page
// shows.
void Same(LabelValues&) {}

TEST(LabelPage, ButtonsSendTheBuildersBytes) {
    const LabelCase cases[] = {
        {"mode on", IDC_LABEL_MODE_ON, [](const LabelValues&) { return BuildLabelModeOn(); },
         Nothing, Same},
        {"mode off", IDC_LABEL_MODE_OFF, [](const LabelValues&) { return BuildLabelModeOff(); },
         Nothing, Same},
        {"calibrate", IDC_LABEL_CALIBRATE, [](const LabelValues&) { return BuildLabelCalibrate(); },
         Nothing, Same},
        {"save variable on", IDC_LABEL_SAVE_VARIABLE_ON,
         [](const LabelValues&) { return BuildLabelSaveVariable(true); }, Nothing, Same},
        {"save variable off", IDC_LABEL_SAVE_VARIABLE_OFF,
         [](const LabelValues&) { return BuildLabelSaveVariable(false); }, Nothing, Same},
        {"command set default", IDC_LABEL_SET_CMD_SET, BuildLabelCmdSet, Nothing, Same},
        {"command set TSC", IDC_LABEL_SET_CMD_SET, BuildLabelCmdSet,
         [](HWND p) { ChooseIndex(p, IDC_LABEL_CMD_SET, 0); },
         [](LabelValues& v) { v.cmdSet = 0; }},
        {"command set ESC/POS", IDC_LABEL_SET_CMD_SET, BuildLabelCmdSet,
         [](HWND p) { ChooseIndex(p, IDC_LABEL_CMD_SET, 3); },
         [](LabelValues& v) { v.cmdSet = 3; }},
        {"positions default", IDC_LABEL_SET_POSITIONS, BuildLabelPositions, Nothing, Same},
        // Products beyond a byte keep their low 8 bits; letters count as 0.
        {"positions typed", IDC_LABEL_SET_POSITIONS, BuildLabelPositions,
         [](HWND p) {
             // Positions are sent as eight times the typed number, so 40 becomes 320, which is 140
             // hex, and 40 hex is what remains in the byte.
             TypeText(p, IDC_LABEL_PRINT_POSITION, u"40");
             TypeText(p, IDC_LABEL_TEAR_POSITION, u"mm");
         },
         [](LabelValues& v) {
             v.printPosition = u"40";
             v.tearPosition = u"mm";
         }},
        {"optical default", IDC_LABEL_SET_OPTICAL, BuildLabelOptical, Nothing, Same},
        {"optical black mark", IDC_LABEL_SET_OPTICAL, BuildLabelOptical,
         [](HWND p) { ChooseIndex(p, IDC_LABEL_OPTICAL, 1); },
         [](LabelValues& v) { v.optical = 1; }},
    };
    PageHarness harness;
    for (const LabelCase& c : cases) {
        // A new page for each row, so a list chosen for one row does not become the default of the
        // next.
        HWND page = harness.Create(CreateLabelPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        LabelValues values;
        c.same(values);
        ExpectPressSends(harness, page, c.button, c.build(values), c.name);
        DestroyWindow(page);
    }
}

TEST(LabelPage, CommandsAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateLabelPage);
    // These rows are pressed in turn on one page, all before any field is edited, so they show the
    // defaults.
    const struct {
        int button;
        const char* bytes;
    } fixed[] = {
        {IDC_LABEL_SET_CMD_SET, "1F 28 4C 03 00 43 4A 09 "},  // JPL, the default
        {IDC_LABEL_CALIBRATE, "1F 63 "},
        {IDC_LABEL_MODE_ON, "1F 28 4C 01 00 31 "},
        {IDC_LABEL_SET_POSITIONS, "1F 28 4C 04 00 53 00 00 53 "},
    };
    for (const auto& f : fixed) {
        const std::vector<ByteVec> sent = harness.Press(page, f.button, 1);
        ASSERT_EQ(sent.size(), 1u) << f.button;
        EXPECT_EQ(Hex(sent[0]), f.bytes);
    }
    // The tear value goes first, although the print field stands above it.
    TypeText(page, IDC_LABEL_PRINT_POSITION, u"2");
    // A negative number shows the sign handling: -1 times 8 is -8, sent as F8, and 2 times 8 is
    // 16, sent as 10. The check byte is 53 ^ F8 ^ 10 = BB.
    TypeText(page, IDC_LABEL_TEAR_POSITION, u"-1");
    const std::vector<ByteVec> sent = harness.Press(page, IDC_LABEL_SET_POSITIONS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 4C 04 00 53 F8 10 BB ");
    DestroyWindow(page);
}

// A list left without a choice sends nothing and says nothing.
TEST(LabelPage, ListsWithoutAChoiceSendNothing) {
    PageHarness harness;
    HWND page = harness.Create(CreateLabelPage);
    // Each list goes with the button that sends it, and both must treat a missing choice alike.
    for (const auto& [list, button] : {std::pair{IDC_LABEL_CMD_SET, IDC_LABEL_SET_CMD_SET},
                                       std::pair{IDC_LABEL_OPTICAL, IDC_LABEL_SET_OPTICAL}}) {
        // Index -1 clears the selection. The check below makes sure that the list really has none,
        // or the silent press would prove nothing.
        ChooseIndex(page, list, -1);
        ASSERT_EQ(ChosenIndex(page, list), -1);
        // Throws away the messages gathered so far, so that the check after the press sees only
        // what the press itself reports.
        harness.TakeStatusTexts();
        EXPECT_TRUE(harness.Press(page, button, 0).empty()) << button;
        EXPECT_TRUE(harness.TakeStatusTexts().empty()) << button;
    }
    DestroyWindow(page);
}

TEST(LabelPage, ShowsItsListsAndTextsInBothLanguages) {
    PageHarness harness;
    for (int language : {LANG_ENGLISH, LANG_CHINESE}) {
        CurrentLanguage = language;
        const bool english = language == LANG_ENGLISH;
        HWND page = harness.Create(CreateLabelPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(
            ComboTexts(page, IDC_LABEL_CMD_SET),
            (std::vector<std::u16string>{u"TSC", u"EPL", u"CPCL", u"ESC/POS", u"ZPL", u"JPL"}));
        // Entry 5 is JPL, the command set that the default bytes in the test above carry as the
        // letter J.
        EXPECT_EQ(ChosenIndex(page, IDC_LABEL_CMD_SET), 5);
        EXPECT_EQ(ComboTexts(page, IDC_LABEL_OPTICAL),
                  english
                      ? (std::vector<std::u16string>{u"Gap Recognize", u"BlackMarker Recognize"})
                      : (std::vector<std::u16string>{u"缝标识别", u"黑标识别"}));
        EXPECT_EQ(ChosenIndex(page, IDC_LABEL_OPTICAL), 0);
        EXPECT_EQ(ControlText(page, IDC_LABEL_PRINT_POSITION), u"0");
        EXPECT_EQ(ControlText(page, IDC_LABEL_TEAR_POSITION), u"0");
        EXPECT_EQ(ControlText(page, IDC_LABEL_MODE_ON),
                  english ? u"Enable Label Mode" : u"启用标签打印模式");
        // The English text ends in the full-width colon too, so a plain one in the language table
        // would fail here.
        EXPECT_EQ(ControlText(page, IDC_LABEL_PRINT_POSITION_LABEL),
                  english ? u"Print Position Adjustment：" : u"打印位置微调：");
        EXPECT_EQ(ControlText(page, IDC_LABEL_SAVE_VARIABLE_OFF), english ? u"Disable" : u"禁用");
        EXPECT_EQ(ControlText(page, IDC_LABEL_OPTICAL_GROUP),
                  english ? u"Optical Function" : u"光耦功能");
        for (int id : {IDC_LABEL_SET_CMD_SET, IDC_LABEL_SET_POSITIONS, IDC_LABEL_SET_OPTICAL})
            EXPECT_EQ(ControlText(page, id), english ? u"Set" : u"设置") << id;
        SavePageImageIfAsked(page, english ? L"label_en" : L"label_zh");
        DestroyWindow(page);
    }
    // Later tests read the same global, so it must not stay at Chinese.
    CurrentLanguage = LANG_ENGLISH;
}

}  // namespace
