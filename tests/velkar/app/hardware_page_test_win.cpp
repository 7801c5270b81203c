// Hardware page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page_harness_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/hardware.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// The option boxes in the order of their mask bits, as the printer numbers them.
constexpr int kBoxesByBit[] = {
    IDC_HARDWARE_BT_CHECK,      IDC_HARDWARE_CUTTER_CHECK,   IDC_HARDWARE_HEAT_DOT_CHECK,
    IDC_HARDWARE_HEAT_ON_CHECK, IDC_HARDWARE_HEAT_OFF_CHECK, IDC_HARDWARE_SENSOR_CHECK,
    IDC_HARDWARE_USB_CHECK,     IDC_HARDWARE_BEEP_CHECK,     IDC_HARDWARE_SPEED_CHECK,
    IDC_HARDWARE_MODE_CHECK,    IDC_HARDWARE_CUT_MODE_CHECK, IDC_HARDWARE_LOCK_CHECK,
    IDC_HARDWARE_FONT_CHECK,    IDC_HARDWARE_MOTOR_CHECK,
};

// One row of the table. The two functions must describe the same change, because the bytes
// expected from the page are built from the values alone.
struct HardwareCase {
    const char* name;
    std::function<void(HWND)> edit;             // what the user does on the page
    std::function<void(HardwareValues&)> same;  // the same change in values
};

TEST(HardwarePage, SetSendsTheBuildersBytes) {
    const HardwareCase cases[] = {
        {"defaults", [](HWND) {}, [](HardwareValues&) {}},
        {"every box",
         [](HWND p) {
             // Ticks the boxes and leaves the settings alone, so only the mask should differ from
             // the default block.
             for (int id : kBoxesByBit) SetCheck(p, id, true);
         },
         [](HardwareValues& v) { v.checked.fill(true); }},
        {"lists and some boxes",
         [](HWND p) {
             ChooseIndex(p, IDC_HARDWARE_BT, 3);
             ChooseIndex(p, IDC_HARDWARE_CUTTER, 2);
             ChooseIndex(p, IDC_HARDWARE_SENSOR, 3);
             ChooseIndex(p, IDC_HARDWARE_USB, 2);
             ChooseIndex(p, IDC_HARDWARE_MODE, 2);
             ChooseIndex(p, IDC_HARDWARE_CUT_MODE, 3);
             ChooseIndex(p, IDC_HARDWARE_LOCK, 1);
             ChooseIndex(p, IDC_HARDWARE_FONT, 1);
             ChooseIndex(p, IDC_HARDWARE_MOTOR, 1);
             // Nine lists change above but only two boxes are ticked. The unticked settings must
             // still reach the block, with their mask bits left at 0.
             SetCheck(p, IDC_HARDWARE_CUTTER_CHECK, true);
             SetCheck(p, IDC_HARDWARE_CUT_MODE_CHECK, true);
         },
         [](HardwareValues& v) {
             v.bluetooth = 3, v.cutter = 2, v.paperSensor = 3, v.usbFunction = 2;
             v.printMode = 2, v.cutMode = 3, v.coverLock = 1, v.fontEnlargement = 1;
             v.motorStep = 1;
             v.checked[kHwCutter] = v.checked[kHwCutMode] = true;
         }},
        {"half and full cut", [](HWND p) { ChooseIndex(p, IDC_HARDWARE_CUT_MODE, 1); },
         [](HardwareValues& v) { v.cutMode = 1; }},
        {"numbers typed",
         [](HWND p) {
             TypeText(p, IDC_HARDWARE_HEAT_DOT, u"84");
             // The number fields are compared as text. One too large for two bytes and an empty
             // one go to the builder just as the page holds them.
             TypeText(p, IDC_HARDWARE_HEAT_ON, u"70000");
             TypeText(p, IDC_HARDWARE_HEAT_OFF, u"");
             TypeText(p, IDC_HARDWARE_BEEP_COUNT, u"130");
             TypeText(p, IDC_HARDWARE_BEEP_ON, u"5000");
             // The block gives each beep time twelve bits, so 4095 (FFF) is the largest that fits,
             // while the 5000 typed for the other time lies past the limit.
             TypeText(p, IDC_HARDWARE_BEEP_OFF, u"4095");
         },
         [](HardwareValues& v) {
             v.maxHeatDot = u"84", v.heatOnTime = u"70000", v.heatOffTime = u"";
             v.beepCount = u"130", v.beepOnMs = u"5000", v.beepOffMs = u"4095";
         }},
        {"speed chosen",
         [](HWND p) {
             // Entry 4 of 300, 250, 220, 200, 180 is 180. The values hold the speed as text and
             // not as an index, since the user may also type one that is not listed.
             ChooseIndex(p, IDC_HARDWARE_SPEED, 4);
             SetCheck(p, IDC_HARDWARE_SPEED_CHECK, true);
         },
         [](HardwareValues& v) {
             v.printSpeed = u"180";
             v.checked[kHwPrintSpeed] = true;
         }},
        {"speed typed off the list", [](HWND p) { TypeText(p, IDC_HARDWARE_SPEED, u"100"); },
         [](HardwareValues& v) { v.printSpeed = u"100"; }},
        {"speed typed as a listed index", [](HWND p) { TypeText(p, IDC_HARDWARE_SPEED, u"5"); },
         [](HardwareValues& v) { v.printSpeed = u"5"; }},
    };
    PageHarness harness;
    for (const HardwareCase& c : cases) {
        // A new page for each case, so that boxes and lists start from their defaults again.
        HWND page = harness.Create(CreateHardwarePage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        // Default values stand for an untouched page. A default changed on one side only makes the
        // cases fail.
        HardwareValues values;
        c.same(values);
        const PageResult expected = BuildHardwareBlock(values);
        ExpectPressSends(harness, page, IDC_HARDWARE_SET, expected, c.name);
        DestroyWindow(page);
    }
}

// The bytes as the printer knows them, so that a builder and a page wrong alike still fail.
TEST(HardwarePage, BlockAsThePrinterReadsIt) {
    PageHarness harness;
    HWND page = harness.Create(CreateHardwarePage);
    ASSERT_NE(page, nullptr);
    // With no box ticked the mask in bytes 2 to 5 is zero, yet the settings are sent. Byte 10 is
    // 13 hex, 19, the number of bytes from 11 to 29, and the last byte is the XOR of those 19. The
    // beep times share 3E 81 F4, twelve bits each: 3E8 is the 1000 that the page shows as the on
    // time, and 1F4 is 500.
    EXPECT_EQ(Hex(harness.Press(page, IDC_HARDWARE_SET, 1).at(0)),
              "1F 53 00 00 00 00 00 00 00 00 13 00 00 0A 04 4C 00 64 00 00 06 3E 81 F4 00 00 "
              "00 00 00 00 6B ");
    // Neither option's box is ticked, so this also shows that a setting goes out whatever its mask
    // bit says.
    ChooseIndex(page, IDC_HARDWARE_CUT_MODE, 3);
    TypeText(page, IDC_HARDWARE_SPEED, u"100");
    // The at call throws when nothing was sent, which fails the test instead of reading past an
    // empty list.
    const ByteVec block = harness.Press(page, IDC_HARDWARE_SET, 1).at(0);
    ASSERT_EQ(block.size(), 31u);
    // The typed speed, 100, is 64 hex. It is not in the list, so it can only have come from the
    // edit text.
    EXPECT_EQ(block[24], 0x64);
    EXPECT_EQ(block[26], 0x72);
    DestroyWindow(page);
}

// Each box sets the mask bit the printer gives its option, and nothing else.
TEST(HardwarePage, EachBoxSetsItsOwnMaskBit) {
    PageHarness harness;
    HWND page = harness.Create(CreateHardwarePage);
    ASSERT_NE(page, nullptr);
    // The bound must match the length of kBoxesByBit, because the bit number is also the index of
    // the box.
    for (int bit = 0; bit < 14; ++bit) {
        SetCheck(page, kBoxesByBit[bit], true);
        const ByteVec block = harness.Press(page, IDC_HARDWARE_SET, 1).at(0);
        // Cleared again before the next pass, or its bit would stay set and the mask would hold
        // two bits.
        SetCheck(page, kBoxesByBit[bit], false);
        ASSERT_EQ(block.size(), 31u);
        // The mask is sent high byte first. The speed box is bit 8, so it gives 00 00 01 00 and a
        // mask of 100 hex. The casts keep the shifts unsigned, as a byte would otherwise be
        // promoted to int.
        const uint32_t mask = uint32_t(block[2]) << 24 | uint32_t(block[3]) << 16 |
                              uint32_t(block[4]) << 8 | block[5];
        EXPECT_EQ(mask, 1u << bit) << "box " << kBoxesByBit[bit];
    }
    DestroyWindow(page);
}

// Pairs a control with the key of its tool tip in the language table. A control that is not listed
// here is not compared by ExpectToolTips.
const LangText kHardwareTips[] = {
    {IDC_HARDWARE_BT_CHECK, u"ToolTip_IDCHW_CHKBT"},
    {IDC_HARDWARE_CUTTER_CHECK, u"ToolTip_IDCHW_CHKCUTTER"},
    {IDC_HARDWARE_SENSOR_CHECK, u"ToolTip_IDCHW_CHKPAPERENDING"},
    {IDC_HARDWARE_HEAT_DOT_CHECK, u"ToolTip_IDCHW_CHKMAXHEATDOT"},
    {IDC_HARDWARE_HEAT_ON_CHECK, u"ToolTip_IDCHW_CHKHEATONTIME"},
    {IDC_HARDWARE_HEAT_OFF_CHECK, u"ToolTip_IDCHW_CHKHEATOFFTIME"},
    {IDC_HARDWARE_USB_CHECK, u"ToolTip_IDCHW_CHKUSBFUNCTION"},
    {IDC_HARDWARE_BEEP_CHECK, u"ToolTip_IDCHW_CHKCUTBEEP"},
    {IDC_HARDWARE_SPEED_CHECK, u"ToolTip_IDCHW_CHKSETPRINTSPEED"},
    {IDC_HARDWARE_SET, u"ToolTip_IDCHW_BTNSET"},
};

// Compares the page with the table's texts, so one function serves both languages. The page must
// have been made under the language that is current when this runs. A failed ASSERT leaves only
// this function, and the calling test goes on.
void ExpectToolTips(HWND page) {
    for (const LangText& tip : kHardwareTips) {
        // A key without a text has to stop here, since the comparison below needs a real string.
        ASSERT_NE(GetLangText(tip.key), nullptr);
        EXPECT_EQ(ToolTipText(page, tip.id), GetLangText(tip.key)) << tip.id;
    }
}

TEST(HardwarePage, ListsAndTextsInBothLanguages) {
    PageHarness harness;
    HWND page = harness.Create(CreateHardwarePage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        ComboTexts(page, IDC_HARDWARE_SPEED),
        (std::vector<std::u16string>{u"300", u"250", u"220", u"200", u"180", u"150", u"120"}));
    // Speed is checked by its text because its list can be typed into. The lists that are checked
    // by index follow below.
    EXPECT_EQ(ControlText(page, IDC_HARDWARE_SPEED), u"300");
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_MODE),
              (std::vector<std::u16string>{u"Mode 0", u"Mode 1", u"Mode 2"}));
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_CUT_MODE),
              (std::vector<std::u16string>{u"Full Cut + Half Cut", u"Half Cut Mode",
                                           u"Full Cut Mode", u"Reverse Cut Mode"}));
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_FONT), (std::vector<std::u16string>{u"2", u"8"}));
    for (int id : {IDC_HARDWARE_BT, IDC_HARDWARE_CUTTER, IDC_HARDWARE_SENSOR, IDC_HARDWARE_USB,
                   IDC_HARDWARE_MODE, IDC_HARDWARE_CUT_MODE, IDC_HARDWARE_LOCK, IDC_HARDWARE_FONT,
                   IDC_HARDWARE_MOTOR})
        EXPECT_EQ(ChosenIndex(page, id), 0) << id;
    EXPECT_EQ(ControlText(page, IDC_HARDWARE_BEEP_ON), u"1000");
    EXPECT_EQ(ControlText(page, IDC_HARDWARE_MOTOR_CHECK), u"Motor Step Detection");
    for (int id : kBoxesByBit) EXPECT_FALSE(IsDlgButtonChecked(page, id) == BST_CHECKED) << id;
    ExpectToolTips(page);
    // ExpectToolTips takes both sides from the program's own data. A literal text also catches a
    // table that holds the wrong words.
    EXPECT_EQ(ToolTipText(page, IDC_HARDWARE_SET), u"Set the selected function");
    SavePageImageIfAsked(page, L"hardware_en");
    DestroyWindow(page);

    // Changed only after the English page is gone and before the next one is made, so each page
    // lives under one language.
    CurrentLanguage = LANG_CHINESE;
    page = harness.Create(CreateHardwarePage);
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_SENSOR),
              (std::vector<std::u16string>{u"禁用纸将近功能", u"纸将近光耦1可用",
                                           u"纸将近光耦2可用", u"纸将近光耦1和2都可用"}));
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_LOCK),
              (std::vector<std::u16string>{u"开盖锁模式", u"钱箱模式"}));
    // The mode names are the same in both languages, unlike the sensor and lock lists above.
    EXPECT_EQ(ComboTexts(page, IDC_HARDWARE_MODE),
              (std::vector<std::u16string>{u"Mode 0", u"Mode 1", u"Mode 2"}));
    EXPECT_EQ(ControlText(page, IDC_HARDWARE_BEEP_COUNT_LABEL), u"次");
    EXPECT_EQ(ControlText(page, IDC_HARDWARE_SET), u"设置");
    ExpectToolTips(page);
    EXPECT_EQ(ToolTipText(page, IDC_HARDWARE_SET), u"设置选中的功能");
    SavePageImageIfAsked(page, L"hardware_zh");
    // The language is a global that outlives this test, so later tests would otherwise start in
    // Chinese.
    CurrentLanguage = LANG_ENGLISH;
    DestroyWindow(page);
}

}  // namespace
