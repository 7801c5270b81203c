// Ethernet page through its real dialog: controls in, bytes at a loopback listener out.
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/ethernet.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// One press of a Set button. The two functions must describe the same change, once on the controls
// and once in the values given to the builder; the test compares what both routes produce.
struct EthernetCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;             // what the user does on the page
    std::function<void(EthernetValues&)> same;  // the same change in values
};

// Cases whose functions do nothing check that the dialog starts with the same defaults as a fresh
// EthernetValues.
const EthernetCase kCases[] = {
    {"address defaults", IDC_ETHERNET_SET_ADDRESS, [](HWND) {}, [](EthernetValues&) {}},
    {"address typed", IDC_ETHERNET_SET_ADDRESS,
     [](HWND p) { TypeAddress(p, IDC_ETHERNET_ADDRESS, u"10.0.255.7"); },
     [](EthernetValues& v) { v.address = u"10.0.255.7"; }},
    // A blank part of the control reads as 0.
    {"address with a blank part", IDC_ETHERNET_SET_ADDRESS,
     [](HWND p) { TypeAddress(p, IDC_ETHERNET_ADDRESS, u"172..1.2"); },
     [](EthernetValues& v) { v.address = u"172.0.1.2"; }},
    // The port field is shown only: no command changes with it.
    {"address ignores the port", IDC_ETHERNET_SET_ADDRESS,
     [](HWND p) { TypeText(p, IDC_ETHERNET_PORT, u"515"); }, [](EthernetValues&) {}},
    {"mac defaults", IDC_ETHERNET_SET_MAC, [](HWND) {}, [](EthernetValues&) {}},
    {"mac typed", IDC_ETHERNET_SET_MAC,
     [](HWND p) {
         TypeText(p, IDC_ETHERNET_MAC1, u"AA");
         TypeText(p, IDC_ETHERNET_MAC2, u"bb");
         // Fields that are short, empty or too long are expected to reach the builder as typed;
         // only the lower-case "bb" changes, to "BB".
         TypeText(p, IDC_ETHERNET_MAC3, u"1");
         TypeText(p, IDC_ETHERNET_MAC4, u"");
         TypeText(p, IDC_ETHERNET_MAC5, u"FF");
         TypeText(p, IDC_ETHERNET_MAC6, u"100");
     },
     [](EthernetValues& v) { v.mac = {u"AA", u"BB", u"1", u"", u"FF", u"100"}; }},
    {"speed default", IDC_ETHERNET_SET_SPEED, [](HWND) {}, [](EthernetValues&) {}},
    {"speed 100M full", IDC_ETHERNET_SET_SPEED,
     [](HWND p) { ChooseIndex(p, IDC_ETHERNET_SPEED, 1); }, [](EthernetValues& v) { v.speed = 1; }},
    {"speed 100M half", IDC_ETHERNET_SET_SPEED,
     [](HWND p) { ChooseIndex(p, IDC_ETHERNET_SPEED, 2); }, [](EthernetValues& v) { v.speed = 2; }},
    {"speed 10M full", IDC_ETHERNET_SET_SPEED,
     [](HWND p) { ChooseIndex(p, IDC_ETHERNET_SPEED, 3); }, [](EthernetValues& v) { v.speed = 3; }},
    {"speed 10M half", IDC_ETHERNET_SET_SPEED,
     [](HWND p) { ChooseIndex(p, IDC_ETHERNET_SPEED, 4); }, [](EthernetValues& v) { v.speed = 4; }},
};

TEST(EthernetPage, SetButtonsSendTheBuildersBytes) {
    PageHarness harness;
    for (const EthernetCase& c : kCases) {
        // A new page for each case, so the edits of one case do not show up in the bytes of the
        // next.
        HWND page = harness.Create(CreateEthernetPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        EthernetValues values;
        c.same(values);
        // Any button other than the first two falls through to the speed builder, so a case for a
        // new button needs its own branch here.
        const PageResult expected = c.button == IDC_ETHERNET_SET_ADDRESS
                                        ? BuildEthernetAddress(values)
                                    : c.button == IDC_ETHERNET_SET_MAC ? BuildEthernetMac(values)
                                                                       : BuildEthernetSpeed(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

// The test above takes its expected bytes from the builders and would not notice a change in them;
// these literal frames would.
TEST(EthernetPage, FramesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateEthernetPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_ETHERNET_SET_ADDRESS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 07 00 1F 69 C0 A8 01 57 48 ");

    // The six fields arrive as AA BB 01 00 FF 00: a single digit fills a whole byte, an empty
    // field gives 00, and "100" gives 00 as well.
    TypeText(page, IDC_ETHERNET_MAC1, u"AA");
    TypeText(page, IDC_ETHERNET_MAC2, u"bb");
    TypeText(page, IDC_ETHERNET_MAC3, u"1");
    TypeText(page, IDC_ETHERNET_MAC4, u"");
    TypeText(page, IDC_ETHERNET_MAC5, u"FF");
    TypeText(page, IDC_ETHERNET_MAC6, u"100");
    EXPECT_EQ(ControlText(page, IDC_ETHERNET_MAC2), u"BB");  // shown in upper case
    sent = harness.Press(page, IDC_ETHERNET_SET_MAC, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 09 00 1F 6D AA BB 01 00 FF 00 9D ");

    // The page still holds the MAC typed above, and none of it appears in the speed frame.
    ChooseIndex(page, IDC_ETHERNET_SPEED, 4);
    sent = harness.Press(page, IDC_ETHERNET_SET_SPEED, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 06 00 1F 70 01 00 00 6E ");
    DestroyWindow(page);
}

// The address control keeps a text set from outside as it is (Wine's control does): a text
// that is no dotted address is refused on the status line and nothing is written.
TEST(EthernetPage, InvalidAddressIsRefused) {
    PageHarness harness;
    HWND page = harness.Create(CreateEthernetPage);
    // A part above 255, a part too few, a blank part and no text at all. The blank part is refused
    // here because the text is set directly, whereas the typed "172..1.2" in kCases reads as
    // 172.0.1.2.
    for (const char16_t* text : {u"256.1.1.1", u"1.2.3", u"1..2.3", u""}) {
        SetDlgItemTextW(page, IDC_ETHERNET_ADDRESS, AsWide(text));
        // The result is dropped on purpose: it clears earlier status texts, so the comparison
        // below sees only the line from this press.
        harness.TakeStatusTexts();
        EXPECT_TRUE(harness.Press(page, IDC_ETHERNET_SET_ADDRESS, 0).empty());
        EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"Invalid IP Address"})
            << Utf16ToUtf8(text);
    }
    DestroyWindow(page);
}

TEST(EthernetPage, ShowsItsDefaultsListAndTexts) {
    PageHarness harness;
    for (int language : {1, 0}) {
        // Set before the page is created, so that its labels and tool tips come up in this
        // language.
        CurrentLanguage = language;
        HWND page = harness.Create(CreateEthernetPage);
        // The default address is in the control's four fields, not just its window text.
        DWORD address = 0;
        // IPM_GETADDRESS returns the number of fields that are not blank, so 4 means that the
        // whole address is filled in.
        EXPECT_EQ(SendDlgItemMessageW(page, IDC_ETHERNET_ADDRESS, IPM_GETADDRESS, 0,
                                      reinterpret_cast<LPARAM>(&address)),
                  4);
        EXPECT_EQ(address, MAKEIPADDRESS(192, 168, 1, 87));
        EXPECT_EQ(ControlText(page, IDC_ETHERNET_PORT), u"9100");
        EXPECT_EQ(ControlText(page, IDC_ETHERNET_MAC1), u"00");
        EXPECT_EQ(ControlText(page, IDC_ETHERNET_MAC6), u"68");
        // Five entries match the indexes 0 to 4 that kCases uses. The first one is expected to
        // read the same in both languages.
        ASSERT_EQ(SendDlgItemMessageW(page, IDC_ETHERNET_SPEED, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(ChosenIndex(page, IDC_ETHERNET_SPEED), 0);
        EXPECT_EQ(ControlText(page, IDC_ETHERNET_SPEED), u"Auto Negatiation");
        for (int id : {IDC_ETHERNET_SET_ADDRESS, IDC_ETHERNET_SET_MAC, IDC_ETHERNET_SET_SPEED})
            EXPECT_EQ(ControlText(page, id), language == 1 ? u"Set" : u"设置");
        EXPECT_EQ(ToolTipText(page, IDC_ETHERNET_SET_ADDRESS),
                  language == 1 ? u"Set the IP address of the printer" : u"设置打印机的IP地址");
        // Looked up while CurrentLanguage still has this pass's value, so one expectation serves
        // both languages.
        EXPECT_EQ(ToolTipText(page, IDC_ETHERNET_SET_MAC),
                  GetLangText(u"ToolTip_IDCETH_BTNSETMAC"));
        EXPECT_EQ(ToolTipText(page, IDC_ETHERNET_SET_SPEED),
                  language == 1 ? u"Set the printer network chip working mode"
                                : u"设置打印机网口工作模式");
        DestroyWindow(page);
    }
    // The language is global and the loop ends on 0. InvalidAddressIsRefused expects an English
    // message without choosing a language itself, so 1 has to be put back.
    CurrentLanguage = 1;
}

}  // namespace
