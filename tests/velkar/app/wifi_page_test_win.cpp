// Wi-Fi page through its real dialog: controls in, bytes at a loopback listener out, the
// security radio group and the hidden wireless address group.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/wifi.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

constexpr int kRadios[3] = {IDC_WIFI_NONE, IDC_WIFI_WPA, IDC_WIFI_WEP};

// A click on a security button as the user makes it: the group checks it alone.
void Click(HWND page, int id) { SendDlgItemMessageW(page, id, BM_CLICK, 0, 0); }

// edit works on the controls and same on default WifiValues; a row with an empty edit therefore
// also shows that the page starts with the values' defaults.
struct WifiCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;         // what the user does on the page
    std::function<void(WifiValues&)> same;  // the same change in values
};

const WifiCase kCases[] = {
    {"none defaults", IDC_WIFI_SET, [](HWND) {}, [](WifiValues&) {}},
    // The keys of the modes not chosen are not sent.
    {"none ignores keys", IDC_WIFI_SET,
     [](HWND p) {
         // Both keys go into the expected values as well, so the choice to leave them out rests
         // with the builder, not with the dialog.
         TypeText(p, IDC_WIFI_WPA_KEY, u"wpa-secret");
         TypeText(p, IDC_WIFI_WEP_KEY, u"wep");
     },
     [](WifiValues& v) {
         v.wpaKey = u"wpa-secret";
         v.wepKey = u"wep";
     }},
    {"wpa defaults", IDC_WIFI_SET, [](HWND p) { Click(p, IDC_WIFI_WPA); },
     [](WifiValues& v) { v.security = WifiSecurity::Wpa; }},
    {"wpa-psk tpik", IDC_WIFI_SET,
     [](HWND p) {
         Click(p, IDC_WIFI_WPA);
         // Entry 1 is preselected in both lists, so 0 is the choice that differs from the defaults
         // row.
         ChooseIndex(p, IDC_WIFI_WPA_AUTH, 0);
         ChooseIndex(p, IDC_WIFI_WPA_CIPHER, 0);
         TypeText(p, IDC_WIFI_SSID, u"Office 5G");
         TypeText(p, IDC_WIFI_WPA_KEY, u"correct horse");
         TypeText(p, IDC_WIFI_WEP_KEY, u"ignored");
     },
     [](WifiValues& v) {
         v.security = WifiSecurity::Wpa;
         v.wpaAuth = 0;
         v.wpaCipher = 0;
         v.ssid = u"Office 5G";
         v.wpaKey = u"correct horse";
         v.wepKey = u"ignored";
     }},
    {"wep share defaults", IDC_WIFI_SET, [](HWND p) { Click(p, IDC_WIFI_WEP); },
     [](WifiValues& v) { v.security = WifiSecurity::Wep; }},
    {"wep open", IDC_WIFI_SET,
     [](HWND p) {
         Click(p, IDC_WIFI_WEP);
         ChooseIndex(p, IDC_WIFI_WEP_AUTH, 0);
         TypeText(p, IDC_WIFI_WEP_KEY, u"abcde");
     },
     [](WifiValues& v) {
         v.security = WifiSecurity::Wep;
         v.wepAuth = 0;
         v.wepKey = u"abcde";
     }},
    {"empty ssid and key", IDC_WIFI_SET,
     [](HWND p) {
         Click(p, IDC_WIFI_WPA);
         // The page starts with a name and a key filled in, so the empty texts must be typed and
         // also set in the values.
         TypeText(p, IDC_WIFI_SSID, u"");
         TypeText(p, IDC_WIFI_WPA_KEY, u"");
     },
     [](WifiValues& v) {
         v.security = WifiSecurity::Wpa;
         v.ssid = u"";
         v.wpaKey = u"";
     }},
    // The page hands the whole texts over; the command keeps what fits its 98 bytes.
    {"long chinese ssid and key", IDC_WIFI_SET,
     [](HWND p) {
         Click(p, IDC_WIFI_WPA);
         // The name alone is 40 x 3 = 120 bytes in UTF-8, already more than the 98.
         TypeText(p, IDC_WIFI_SSID, std::u16string(40, u'网'));
         TypeText(p, IDC_WIFI_WPA_KEY, std::u16string(120, u'k'));
     },
     [](WifiValues& v) {
         v.security = WifiSecurity::Wpa;
         v.ssid = std::u16string(40, u'网');
         v.wpaKey = std::u16string(120, u'k');
     }},
    {"wireless address default", IDC_WIFI_SET_ADDRESS, [](HWND) {}, [](WifiValues&) {}},
    // Only the address of the hidden group is sent.
    {"wireless address typed", IDC_WIFI_SET_ADDRESS,
     [](HWND p) {
         // Four fields are typed but the values change in one: mask, gateway and port must leave
         // the bytes as they are.
         TypeAddress(p, IDC_WIFI_ADDRESS, u"10.10.0.9");
         TypeAddress(p, IDC_WIFI_MASK, u"255.0.0.0");
         TypeAddress(p, IDC_WIFI_GATEWAY, u"10.0.0.1");
         TypeText(p, IDC_WIFI_PORT, u"9101");
     },
     [](WifiValues& v) { v.wirelessAddress = u"10.10.0.9"; }},
};

TEST(WifiPage, SetButtonsSendTheBuildersBytes) {
    PageHarness harness;
    for (const WifiCase& c : kCases) {
        HWND page = harness.Create(CreateWifiPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        WifiValues values;
        c.same(values);
        // Both sides share the builder, so this checks what the dialog reads; the bytes are fixed
        // by the next test.
        const PageResult expected =
            c.button == IDC_WIFI_SET ? BuildWifiSettings(values) : BuildWirelessAddress(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

TEST(WifiPage, FramesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateWifiPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_WIFI_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 0D 00 is the length 13, low byte first, counted from 1F 77 through the last byte. 06 is the
    // length of TPLINK, three zeros follow with no security chosen, and 6A is the XOR of the
    // counted bytes before it: 1F ^ 77 ^ 06 = 6E, TPLINK gives 04, 6E ^ 04 = 6A.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 0D 00 1F 77 06 54 50 4C 49 4E 4B 00 00 00 6A ");

    // UTF-8: the length counts bytes, three per Chinese character.
    TypeText(page, IDC_WIFI_SSID, u"网络");
    Click(page, IDC_WIFI_WPA);
    sent = harness.Press(page, IDC_WIFI_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Two characters of three bytes make 06 again. 08 is the length of the key, the digits 1 to 8.
    // The counted part is 3 + 6 + 3 + 8 + 1 = 21, so the length reads 15 in hexadecimal.
    EXPECT_EQ(Hex(sent[0]),
              "1F 28 0F 15 00 1F 77 06 E7 BD 91 E7 BB 9C 03 01 08 "
              "31 32 33 34 35 36 37 38 67 ");

    sent = harness.Press(page, IDC_WIFI_AIRKISS_ON, 1);
    ASSERT_EQ(sent.size(), 1u);
    // On and off differ in one data byte, 01 or 00, and so in the last: 1F ^ 4B = 54, and with 01
    // it is 55.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 04 00 1F 4B 01 55 ");
    sent = harness.Press(page, IDC_WIFI_AIRKISS_OFF, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 04 00 1F 4B 00 54 ");
    sent = harness.Press(page, IDC_WIFI_SET_ADDRESS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 08 00 1F 57 49 C0 A8 01 57 3F ");
    DestroyWindow(page);
}

TEST(WifiPage, SecurityButtonsAreOneGroup) {
    PageHarness harness;
    HWND page = harness.Create(CreateWifiPage);
    // Compares the state of each button with the one expected, so two checked at once fail as well
    // as none.
    auto checkedOnly = [page](int id) {
        for (int radio : kRadios)
            EXPECT_EQ(IsDlgButtonChecked(page, radio) == BST_CHECKED, radio == id) << radio;
    };
    checkedOnly(IDC_WIFI_NONE);
    for (int id : {IDC_WIFI_WEP, IDC_WIFI_WPA, IDC_WIFI_NONE, IDC_WIFI_WPA}) {
        Click(page, id);
        checkedOnly(id);
    }
    DestroyWindow(page);
}

// Everything below the AirKiss buttons is the wireless address group: made, filled, never
// shown.
TEST(WifiPage, WirelessAddressGroupStaysHidden) {
    PageHarness harness;
    for (int language : {1, 0}) {
        CurrentLanguage = language;
        HWND page = harness.Create(CreateWifiPage);
        // The numbers are dialog units, which MapDialogRect scales to pixels for the page's font.
        // Only bottom is used, as the dividing line; at 200 it keeps 14 units from one group and 8
        // from the other, which leaves room for rounding.
        RECT bound = {0, 0, 1, 200};  // between the AirKiss group (ends at 186) and 208
        MapDialogRect(page, &bound);
        int hidden = 0;
        for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            RECT rect = {};
            GetWindowRect(child, &rect);
            // GetWindowRect gives screen coordinates and the dividing line is in the page's own,
            // so both corners are mapped before comparing.
            MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
            const bool low = rect.top > bound.bottom;
            if (low) ++hidden;
            // The style bit is the control's own; IsWindowVisible would also ask the parents and
            // report false for each child of a hidden page.
            const bool shown = (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
            EXPECT_EQ(shown, !low) << GetDlgCtrlID(child);
        }
        // Without the count, the loop would pass even if the group had not been made at all.
        EXPECT_EQ(hidden, 10);
        const bool english = language == 1;
        EXPECT_EQ(ControlText(page, IDC_WIFI_MASK_LABEL), english ? u"Subnet" : u"子网掩码");
        EXPECT_EQ(ControlText(page, IDC_WIFI_GATEWAY_LABEL), english ? u"Gateway" : u"默认网关");
        EXPECT_EQ(ControlText(page, IDC_WIFI_SET_ADDRESS), english ? u"Set" : u"设置");
        // The hidden fields must be filled, since the address among them is what the set button
        // sends.
        EXPECT_EQ(ControlText(page, IDC_WIFI_ADDRESS), u"192.168.1.87");
        EXPECT_EQ(ControlText(page, IDC_WIFI_MASK), u"255.255.255.0");
        EXPECT_EQ(ControlText(page, IDC_WIFI_GATEWAY), u"192.168.1.1");
        EXPECT_EQ(ControlText(page, IDC_WIFI_PORT), u"9100");
        EXPECT_EQ(ToolTipText(page, IDC_WIFI_SET_ADDRESS),
                  GetLangText(u"ToolTip_IDCWIFI_BTNSETIP"));
        DestroyWindow(page);
    }
    CurrentLanguage = 1;
}

// Wine's address control keeps a text set from outside as it is.
TEST(WifiPage, InvalidWirelessAddressIsRefused) {
    PageHarness harness;
    HWND page = harness.Create(CreateWifiPage);
    SetDlgItemTextW(page, IDC_WIFI_ADDRESS, L"-1.2.3.4");
    // Drops what was collected while the page was made, so the comparison below sees just the text
    // the press wrote.
    harness.TakeStatusTexts();
    EXPECT_TRUE(harness.Press(page, IDC_WIFI_SET_ADDRESS, 0).empty());
    EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"Invalid IP Address"});
    DestroyWindow(page);
}

TEST(WifiPage, ShowsItsDefaultsListsAndTexts) {
    PageHarness harness;
    for (int language : {1, 0}) {
        CurrentLanguage = language;
        HWND page = harness.Create(CreateWifiPage);
        EXPECT_EQ(ControlText(page, IDC_WIFI_SSID), u"TPLINK");
        EXPECT_EQ(ControlText(page, IDC_WIFI_WPA_KEY), kDefaultWifiKey);
        EXPECT_EQ(ControlText(page, IDC_WIFI_WEP_KEY), kDefaultWifiKey);
        const struct {
            int id;
            const char16_t* first;
            const char16_t* second;
        } lists[] = {{IDC_WIFI_WPA_AUTH, u"WPA-PSK", u"WPA2-PSK"},
                     {IDC_WIFI_WPA_CIPHER, u"TPIK", u"AES"},
                     {IDC_WIFI_WEP_AUTH, u"OPEN", u"SHARE"}};
        for (const auto& list : lists) {
            // With two entries proved here, checking the preselected text and then the text after
            // choosing 0 covers the whole list.
            ASSERT_EQ(SendDlgItemMessageW(page, list.id, CB_GETCOUNT, 0, 0), 2);
            EXPECT_EQ(ControlText(page, list.id), list.second);  // entry 1 preselected
            ChooseIndex(page, list.id, 0);
            EXPECT_EQ(ControlText(page, list.id), list.first);
        }
        const bool english = language == 1;
        EXPECT_EQ(ControlText(page, IDC_WIFI_SSID_LABEL), english ? u"WIFI SSID" : u"网络名称");
        EXPECT_EQ(ControlText(page, IDC_WIFI_NONE), english ? u"NONE" : u"不开启无线安全");
        EXPECT_EQ(ControlText(page, IDC_WIFI_WPA), u"WPA-PSK/WPA2-PSK");
        EXPECT_EQ(ControlText(page, IDC_WIFI_WEP), u"WEP");
        for (int id : {IDC_WIFI_WPA_AUTH_LABEL, IDC_WIFI_WEP_AUTH_LABEL})
            EXPECT_EQ(ControlText(page, id), english ? u"Auth Type" : u"认证类型");
        EXPECT_EQ(ControlText(page, IDC_WIFI_WPA_CIPHER_LABEL),
                  english ? u"Encryp Method" : u"加密算法");
        for (int id : {IDC_WIFI_WPA_KEY_LABEL, IDC_WIFI_WEP_KEY_LABEL})
            EXPECT_EQ(ControlText(page, id), english ? u"Key" : u"密钥");
        EXPECT_EQ(ControlText(page, IDC_WIFI_SET), english ? u"Set" : u"设置");
        EXPECT_EQ(ControlText(page, IDC_WIFI_AIRKISS_ON),
                  english ? u"Enable AirKiss" : u"启用AirKiss");
        EXPECT_EQ(ControlText(page, IDC_WIFI_AIRKISS_OFF),
                  english ? u"Disable AirKiss" : u"关闭AirKiss");
        EXPECT_EQ(ToolTipText(page, IDC_WIFI_SET), GetLangText(u"ToolTip_IDCWIFI_BTNSETWIFI"));
        DestroyWindow(page);
    }
    // Later tests build their pages in the global language, so English is put back.
    CurrentLanguage = 1;
}

}  // namespace
