// Bluetooth page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/bluetooth.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// The edit on the page and the same change in the values must give equal bytes for the button
// named. A plain function pointer is enough for build because each case names a builder directly.
struct BluetoothCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;              // what the user does on the page
    std::function<void(BluetoothValues&)> same;  // the same change in values
    PageResult (*build)(const BluetoothValues&);
};

// The first two ids give the range of the radio group and the last one the button to check, so the
// random button's id must lie between the other two.
void ChoosePairing(HWND page, int id) {
    ChooseRadio(page, IDC_BLUETOOTH_BLE_NONE, IDC_BLUETOOTH_BLE_FIXED, id);
}

TEST(BluetoothPage, EverySetSendsTheBuildersBytes) {
    const auto none = [](HWND) {};
    const auto same = [](BluetoothValues&) {};
    // Each of the four Set buttons sends only its own group of fields, so every case names a
    // button with the builder that belongs to it. The typed BLE code 654321 is 0x09FBF1, which
    // still fits in the 24 bits that are sent.
    const BluetoothCase cases[] = {
        {"name and PIN defaults", IDC_BLUETOOTH_SET_NAME_PIN, none, same, BuildBluetoothNamePin},
        {"name and PIN typed", IDC_BLUETOOTH_SET_NAME_PIN,
         [](HWND p) {
             // The name is changed and the PIN emptied together, since one button sends both.
             TypeText(p, IDC_BLUETOOTH_NAME, u"Kitchen-2");
             TypeText(p, IDC_BLUETOOTH_PIN, u"");
         },
         [](BluetoothValues& v) {
             v.name = u"Kitchen-2";
             v.pin = u"";
         },
         BuildBluetoothNamePin},
        {"BLE none", IDC_BLUETOOTH_SET_BLE, none, same, BuildBlePairing},
        {"BLE random", IDC_BLUETOOTH_SET_BLE,
         [](HWND p) { ChoosePairing(p, IDC_BLUETOOTH_BLE_RANDOM); },
         [](BluetoothValues& v) { v.pairing = BlePairing::Random; }, BuildBlePairing},
        {"BLE fixed default code", IDC_BLUETOOTH_SET_BLE,
         [](HWND p) { ChoosePairing(p, IDC_BLUETOOTH_BLE_FIXED); },
         [](BluetoothValues& v) { v.pairing = BlePairing::Fixed; }, BuildBlePairing},
        {"BLE fixed typed code", IDC_BLUETOOTH_SET_BLE,
         [](HWND p) {
             ChoosePairing(p, IDC_BLUETOOTH_BLE_FIXED);
             TypeText(p, IDC_BLUETOOTH_BLE_CODE, u"654321");
         },
         [](BluetoothValues& v) {
             v.pairing = BlePairing::Fixed;
             v.bleCode = u"654321";
         },
         BuildBlePairing},
        // A code typed while another button is checked is not sent.
        {"BLE code typed, random", IDC_BLUETOOTH_SET_BLE,
         [](HWND p) {
             // The code is typed first and the random button chosen afterwards, so the field still
             // holds 111111 when Set is pressed.
             TypeText(p, IDC_BLUETOOTH_BLE_CODE, u"111111");
             ChoosePairing(p, IDC_BLUETOOTH_BLE_RANDOM);
         },
         [](BluetoothValues& v) {
             v.bleCode = u"111111";
             v.pairing = BlePairing::Random;
         },
         BuildBlePairing},
        {"MAC defaults", IDC_BLUETOOTH_SET_MAC, none, same, BuildBluetoothMac},
        {"MAC typed", IDC_BLUETOOTH_SET_MAC,
         [](HWND p) {
             const int ids[] = {IDC_BLUETOOTH_MAC1, IDC_BLUETOOTH_MAC2, IDC_BLUETOOTH_MAC3,
                                IDC_BLUETOOTH_MAC4, IDC_BLUETOOTH_MAC5, IDC_BLUETOOTH_MAC6};
             // The fifth part is typed as fe while the values hold FE, so the case of the letters
             // must not matter. The last part, 123, is more than two hex digits can express, and
             // the page and the builder must treat it alike.
             const char16_t* texts[] = {u"DC", u"0D", u"30", u"1A", u"fe", u"123"};
             for (int i = 0; i < 6; ++i) TypeText(p, ids[i], texts[i]);
         },
         [](BluetoothValues& v) { v.mac = {u"DC", u"0D", u"30", u"1A", u"FE", u"123"}; },
         BuildBluetoothMac},
        {"class defaults", IDC_BLUETOOTH_SET_CLASS, none, same, BuildBluetoothClass},
        {"class typed", IDC_BLUETOOTH_SET_CLASS,
         [](HWND p) {
             TypeText(p, IDC_BLUETOOTH_CLASS1, u"24");
             TypeText(p, IDC_BLUETOOTH_CLASS2, u"04");
             TypeText(p, IDC_BLUETOOTH_CLASS3, u"20");
         },
         [](BluetoothValues& v) {
             v.deviceClass = {u"24", u"04", u"20"};
         },
         BuildBluetoothClass},
    };
    PageHarness harness;
    for (const BluetoothCase& c : cases) {
        // Each case starts from a new page, so a pairing button or text from an earlier case has
        // no effect.
        HWND page = harness.Create(CreateBluetoothPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        BluetoothValues values;
        c.same(values);
        const PageResult expected = c.build(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

// The bytes as the printer knows them, so that a builder and a page wrong alike still fail.
TEST(BluetoothPage, DefaultsAndCodesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateBluetoothPage);
    ASSERT_NE(page, nullptr);
    // With no pairing, all four bytes after the length 04 00 are FF. A fixed code cannot look like
    // this, because its fourth byte is 00.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_BLE, 1).at(0)),
              "1F 28 42 04 00 FF FF FF FF ");
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_MAC, 1).at(0)),
              "1F 28 62 06 00 00 00 00 00 00 00 ");
    // The three class fields go out in the order shown on the page, read as hex: the middle
    // default 1F is the byte 1F.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_CLASS, 1).at(0)),
              "1F 28 74 03 00 00 1F 00 ");
    TypeText(page, IDC_BLUETOOTH_PIN, u"");
    // 0C 00 counts the 12 bytes that follow: 1F 42, the seven letters of Printer, a zero that ends
    // the name, a zero for the empty PIN, and a check byte. The check byte is the XOR of the 11
    // bytes before it, here 1B.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_NAME_PIN, 1).at(0)),
              "1F 28 0F 0C 00 1F 42 50 72 69 6E 74 65 72 00 00 1B ");
    // The code goes by its value: leading zeros vanish, bits above 24 are lost.
    ChoosePairing(page, IDC_BLUETOOTH_BLE_FIXED);
    TypeText(page, IDC_BLUETOOTH_BLE_CODE, u"012345");
    // 12345 is 0x3039, sent low byte first as 39 30 00 00.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_BLE, 1).at(0)),
              "1F 28 42 04 00 39 30 00 00 ");
    TypeText(page, IDC_BLUETOOTH_BLE_CODE, u"16777217");
    // 16777217 is 2^24 + 1, so only the 1 is left of it.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_BLE, 1).at(0)),
              "1F 28 42 04 00 01 00 00 00 ");
    DestroyWindow(page);
}

TEST(BluetoothPage, PairingButtonsFormOneGroup) {
    PageHarness harness;
    HWND page = harness.Create(CreateBluetoothPage);
    ASSERT_NE(page, nullptr);
    // The group starts with no pairing chosen, which matches the default values used in the first
    // test.
    EXPECT_TRUE(IsDlgButtonChecked(page, IDC_BLUETOOTH_BLE_NONE));
    // A real click: the resource's group decides which buttons it clears.
    SendDlgItemMessageW(page, IDC_BLUETOOTH_BLE_FIXED, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_BLUETOOTH_BLE_NONE));
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_BLUETOOTH_BLE_RANDOM));
    EXPECT_TRUE(IsDlgButtonChecked(page, IDC_BLUETOOTH_BLE_FIXED));
    // A second click, from fixed to random, shows that the group also clears a button that was
    // itself chosen by a click.
    SendDlgItemMessageW(page, IDC_BLUETOOTH_BLE_RANDOM, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_BLUETOOTH_BLE_FIXED));
    // Ties the button state to the bytes: random differs from no pairing only in the last byte, FE
    // instead of FF.
    EXPECT_EQ(Hex(harness.Press(page, IDC_BLUETOOTH_SET_BLE, 1).at(0)),
              "1F 28 42 04 00 FF FF FF FE ");
    DestroyWindow(page);
}

TEST(BluetoothPage, TextsAndDefaultsInBothLanguages) {
    PageHarness harness;
    HWND page = harness.Create(CreateBluetoothPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_NAME), u"Printer");
    // Checked against the shared constants, so that the page shows the same defaults that the rest
    // of the code uses.
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_PIN), kDefaultBluetoothPin);
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_BLE_CODE), kDefaultBleCode);
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_CLASS2), u"1F");
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_BLE_GROUP), u"BLE Password(Must 6 number)");
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_SET_MAC), u"Set");
    EXPECT_EQ(ToolTipText(page, IDC_BLUETOOTH_SET_NAME_PIN),
              u"Set the bluetooth printer bluetooth name and matching key");
    SavePageImageIfAsked(page, L"bluetooth_en");
    DestroyWindow(page);

    // Set before the second page is created, as the first one was built with English texts.
    CurrentLanguage = LANG_CHINESE;
    page = harness.Create(CreateBluetoothPage);
    // The literals cover a group title, a radio button, a label, a push button and a tooltip, so
    // each kind of text is seen to change with the language.
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_BLE_GROUP), u"蓝牙4.0配对密码（必须要6位数字）");
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_BLE_FIXED), u"固定码");
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_CLASS_LABEL), u"蓝牙设备类型");
    EXPECT_EQ(ControlText(page, IDC_BLUETOOTH_SET_CLASS), u"设置");
    EXPECT_EQ(ToolTipText(page, IDC_BLUETOOTH_SET_NAME_PIN), u"设置蓝牙打印机的蓝牙名称和配对密钥");
    SavePageImageIfAsked(page, L"bluetooth_zh");
    // Puts the shared language back, or later tests would get Chinese pages.
    CurrentLanguage = LANG_ENGLISH;
    DestroyWindow(page);
}

}  // namespace
