// Network-interface page through its real dialog: controls in, bytes at a loopback listener
// out, and the fixed-address box opening the address fields.
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/net.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// Listed in the order in which the fixed-address command carries them. The tests loop over this
// list to check enabling, refusal of bad text and the defaults of all five fields.
constexpr int kAddressFields[5] = {IDC_NET_ADDRESS, IDC_NET_MASK, IDC_NET_GATEWAY, IDC_NET_MAIN_DNS,
                                   IDC_NET_SECOND_DNS};

// One press of `button`. `edit` works on the dialog and `same` on a default NetValues; the two
// must describe the same change, because the test compares the page's bytes with the builder's
// bytes for those values.
struct NetCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;        // what the user does on the page
    std::function<void(NetValues&)> same;  // the same change in values
};

// Goes through the window text of the fields, which can be set while they are disabled, so the
// case with the box unchecked can use it too.
void TypeAllAddresses(HWND p) {
    TypeAddress(p, IDC_NET_ADDRESS, u"10.1.2.3");
    TypeAddress(p, IDC_NET_MASK, u"255.255.0.0");
    TypeAddress(p, IDC_NET_GATEWAY, u"10.1.0.254");
    TypeAddress(p, IDC_NET_MAIN_DNS, u"1.1.1.1");
    TypeAddress(p, IDC_NET_SECOND_DNS, u"9.9.9.9");
}

// The values twin of TypeAllAddresses. A new address in one needs the same change in the other,
// and in the bytes that FramesAsThePrinterReadsThem expects.
void SameAddresses(NetValues& v) {
    v.address = u"10.1.2.3";
    v.mask = u"255.255.0.0";
    v.gateway = u"10.1.0.254";
    v.mainDns = u"1.1.1.1";
    v.secondDns = u"9.9.9.9";
}

// A case with an empty `edit` and an empty `same` checks that the dialog's starting controls agree
// with a default-constructed NetValues.
const NetCase kCases[] = {
    {"interface defaults", IDC_NET_SET_INTERFACE, [](HWND) {}, [](NetValues&) {}},
    {"wifi", IDC_NET_SET_INTERFACE, [](HWND p) { ChooseIndex(p, IDC_NET_TYPE, 1); },
     [](NetValues& v) { v.interfaceType = 1; }},
    // Addresses typed while the box is unchecked are not sent.
    {"addresses without fixed", IDC_NET_SET_INTERFACE, TypeAllAddresses, SameAddresses},
    {"fixed with default addresses", IDC_NET_SET_INTERFACE,
     [](HWND p) { SetCheck(p, IDC_NET_FIXED, true); }, [](NetValues& v) { v.fixedAddress = true; }},
    {"wifi fixed with typed addresses", IDC_NET_SET_INTERFACE,
     [](HWND p) {
         ChooseIndex(p, IDC_NET_TYPE, 1);
         SetCheck(p, IDC_NET_FIXED, true);
         TypeAllAddresses(p);
     },
     [](NetValues& v) {
         v.interfaceType = 1;
         v.fixedAddress = true;
         SameAddresses(v);
     }},
    {"name default", IDC_NET_SET_NAME, [](HWND) {}, [](NetValues&) {}},
    {"name typed", IDC_NET_SET_NAME, [](HWND p) { TypeText(p, IDC_NET_NAME, u"Kitchen-2"); },
     [](NetValues& v) { v.name = u"Kitchen-2"; }},
    {"name empty", IDC_NET_SET_NAME, [](HWND p) { TypeText(p, IDC_NET_NAME, u""); },
     [](NetValues& v) { v.name = u""; }},
    // The page hands the whole text over; the command keeps the first 127 bytes.
    {"name too long", IDC_NET_SET_NAME,
     [](HWND p) { TypeText(p, IDC_NET_NAME, std::u16string(140, u'n')); },
     [](NetValues& v) { v.name = std::u16string(140, u'n'); }},
};

// Compares the dialog with the builder, so it shows that the controls reach the right values; the
// byte layout itself is pinned by the next test.
TEST(NetPage, SetButtonsSendTheBuildersBytes) {
    PageHarness harness;
    for (const NetCase& c : kCases) {
        // A new page per case, so an edit made for one case cannot show up in the next. The host
        // window is shared.
        HWND page = harness.Create(CreateNetPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        NetValues values;
        c.same(values);
        // One NetValues holds the fields of both commands, so the button decides which builder
        // gives the expected bytes.
        const PageResult expected =
            c.button == IDC_NET_SET_INTERFACE ? BuildNetInterface(values) : BuildNetName(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

TEST(NetPage, FramesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateNetPage);
    ChooseIndex(page, IDC_NET_TYPE, 1);
    std::vector<ByteVec> sent = harness.Press(page, IDC_NET_SET_INTERFACE, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 05 00, read low byte first, is 5: the count of bytes that follow. The last byte is the XOR
    // of the other four: 1F ^ 49 ^ 01 ^ 00 = 57. List index 1 shows up as the 01 after 49.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 05 00 1F 49 01 00 57 ");

    // Still the same page, so index 1 stays chosen and the 01 after 49 is expected again.
    SetCheck(page, IDC_NET_FIXED, true);
    TypeAllAddresses(page);
    sent = harness.Press(page, IDC_NET_SET_INTERFACE, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]),
              "1F 28 0F 19 00 1F 49 01 01 0A 01 02 03 FF FF 00 00 0A 01 00 FE "
              "01 01 01 01 09 09 09 09 A9 ");

    sent = harness.Press(page, IDC_NET_SET_NAME, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The untouched name goes out as the seven characters of "Printer" and a 00. With 1F 4E in
    // front and the XOR 17 behind, that makes 11 bytes, hence 0B 00.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 0B 00 1F 4E 50 72 69 6E 74 65 72 00 17 ");
    DestroyWindow(page);
}

TEST(NetPage, FixedBoxOpensTheAddressFields) {
    PageHarness harness;
    HWND page = harness.Create(CreateNetPage);
    // IsWindowEnabled returns a BOOL whose true value need not be 1, hence the comparison with
    // FALSE before it is matched with a bool.
    auto enabled = [page](bool open) {
        for (int id : kAddressFields)
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, id)) != FALSE, open) << id;
    };
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_NET_FIXED));
    enabled(false);
    // A click as the user makes it: the box checks itself and tells the page.
    SendDlgItemMessageW(page, IDC_NET_FIXED, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsDlgButtonChecked(page, IDC_NET_FIXED));
    enabled(true);
    // The second click clears the box again, so the fields must close as well as open.
    SendDlgItemMessageW(page, IDC_NET_FIXED, BM_CLICK, 0, 0);
    enabled(false);
    DestroyWindow(page);
}

// Wine's address control keeps a text set from outside as it is: with a fixed address, one
// field that is no dotted address refuses the whole command; without, nothing is read.
TEST(NetPage, InvalidFixedAddressIsRefused) {
    PageHarness harness;
    // One bad field at a time, with the other four left at their defaults, shows that each of the
    // five can refuse the command by itself.
    for (int id : kAddressFields) {
        HWND page = harness.Create(CreateNetPage);
        SetDlgItemTextW(page, id, L"1.2.3.4.5");
        harness.TakeStatusTexts();
        std::vector<ByteVec> sent = harness.Press(page, IDC_NET_SET_INTERFACE, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Hex(sent[0]), "1F 28 0F 05 00 1F 49 00 00 56 ") << id;

        SetCheck(page, IDC_NET_FIXED, true);
        // Empties the list after the first press, so the comparison below sees the text of the
        // refusal alone.
        harness.TakeStatusTexts();
        // A refused command queues no write job, so the listener is set up for none.
        EXPECT_TRUE(harness.Press(page, IDC_NET_SET_INTERFACE, 0).empty());
        EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"Invalid IP Address"})
            << id;
        DestroyWindow(page);
    }
}

TEST(NetPage, ShowsItsDefaultsListAndTexts) {
    PageHarness harness;
    for (int language : {1, 0}) {
        // Set before Create, because nothing later in the loop tells the page to change its texts.
        CurrentLanguage = language;
        HWND page = harness.Create(CreateNetPage);
        ASSERT_EQ(SendDlgItemMessageW(page, IDC_NET_TYPE, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ControlText(page, IDC_NET_TYPE), u"Ethernet");
        ChooseIndex(page, IDC_NET_TYPE, 1);
        EXPECT_EQ(ControlText(page, IDC_NET_TYPE), u"WIFI");
        // The defaults fill the controls' four fields, not only their window texts.
        for (int id : kAddressFields) {
            DWORD address = 0;
            // IPM_GETADDRESS returns how many of the control's fields are not blank, so 4 means a
            // complete address.
            EXPECT_EQ(SendDlgItemMessageW(page, id, IPM_GETADDRESS, 0,
                                          reinterpret_cast<LPARAM>(&address)),
                      4)
                << id;
        }
        EXPECT_EQ(ControlText(page, IDC_NET_ADDRESS), u"192.168.1.87");
        EXPECT_EQ(ControlText(page, IDC_NET_MASK), u"255.255.255.0");
        EXPECT_EQ(ControlText(page, IDC_NET_GATEWAY), u"192.168.1.1");
        // The two DNS defaults are compared with NetValues itself and follow a change there; the
        // literals above have to be edited by hand.
        EXPECT_EQ(ControlText(page, IDC_NET_MAIN_DNS), NetValues{}.mainDns);
        EXPECT_EQ(ControlText(page, IDC_NET_SECOND_DNS), NetValues{}.secondDns);
        EXPECT_EQ(ControlText(page, IDC_NET_NAME), u"Printer");
        const bool english = language == 1;
        EXPECT_EQ(ControlText(page, IDC_NET_TYPE_LABEL),
                  english ? u"Network Interface Type" : u"网络接口类型");
        EXPECT_EQ(ControlText(page, IDC_NET_FIXED), english ? u"Fixed IP" : u"固定IP");
        EXPECT_EQ(ControlText(page, IDC_NET_NAME_LABEL), english ? u"Net Name" : u"网络名称");
        EXPECT_EQ(ControlText(page, IDC_NET_SET_INTERFACE), english ? u"Set" : u"设置");
        EXPECT_EQ(ControlText(page, IDC_NET_SET_NAME), english ? u"Set" : u"设置");
        EXPECT_EQ(ToolTipText(page, IDC_NET_SET_INTERFACE), u"");
        DestroyWindow(page);
    }
    // The loop ends with language 0, and CurrentLanguage outlives this test.
    CurrentLanguage = 1;
}

}  // namespace
