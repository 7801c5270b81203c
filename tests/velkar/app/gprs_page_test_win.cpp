// GPRS page through its real dialog: controls in, bytes at a loopback listener out.
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/gprs.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// Checks the page from three sides. The case table gives each edit twice, once as what a user does
// in the dialog and once as a change to a default GprsValues, and the page must send what the
// builder makes of those values. Since a page and a builder could share one mistake, a second test
// holds three commands as literal bytes. The last test reads the controls of a fresh page in each
// language. The language is a global, so that test puts English back at its end.
struct GprsCase {
    const char* name;
    int button;
    PageResult (*build)(const GprsValues&);
    std::function<void(HWND)> edit;         // what the user does on the page
    std::function<void(GprsValues&)> same;  // the same change in values
};

TEST(GprsPage, SetButtonsSendTheBuildersBytes) {
    const GprsCase cases[] = {
        {"server defaults", IDC_GPRS_SET_SERVER, BuildGprsServer, [](HWND) {}, [](GprsValues&) {}},
        {"server typed", IDC_GPRS_SET_SERVER, BuildGprsServer,
         [](HWND p) {
             TypeAddress(p, IDC_GPRS_SERVER, u"192.168.20.1");
             // 70000 is above 65535, the most that the command's two port bytes can hold. The
             // values get the same text, so the page has to pass it on as typed and leave the
             // number to the builder.
             TypeText(p, IDC_GPRS_PORT, u"70000");
         },
         [](GprsValues& v) {
             v.server = u"192.168.20.1";
             v.port = u"70000";
         }},
        // A blank part of the control shows as 0 in its text, and the text is what goes out.
        {"server with a blank part", IDC_GPRS_SET_SERVER, BuildGprsServer,
         [](HWND p) { TypeAddress(p, IDC_GPRS_SERVER, u"10..0.5"); },
         [](GprsValues& v) { v.server = u"10.0.0.5"; }},
        {"apn name default", IDC_GPRS_SET_APN_NAME, BuildGprsApnName, [](HWND) {},
         [](GprsValues&) {}},
        {"apn name typed", IDC_GPRS_SET_APN_NAME, BuildGprsApnName,
         [](HWND p) { TypeText(p, IDC_GPRS_APN_NAME, u"internet.provider"); },
         [](GprsValues& v) { v.apnName = u"internet.provider"; }},
        {"apn user default (empty)", IDC_GPRS_SET_APN_USER, BuildGprsApnUser, [](HWND) {},
         [](GprsValues&) {}},
        {"apn user typed", IDC_GPRS_SET_APN_USER, BuildGprsApnUser,
         [](HWND p) { TypeText(p, IDC_GPRS_APN_USER, u"guest"); },
         [](GprsValues& v) { v.apnUser = u"guest"; }},
        {"apn password default (empty)", IDC_GPRS_SET_APN_PASSWORD, BuildGprsApnPassword,
         [](HWND) {}, [](GprsValues&) {}},
        {"apn password typed", IDC_GPRS_SET_APN_PASSWORD, BuildGprsApnPassword,
         [](HWND p) { TypeText(p, IDC_GPRS_APN_PASSWORD, u"s3cret"); },
         [](GprsValues& v) { v.apnPassword = u"s3cret"; }},
    };
    PageHarness harness;
    for (const GprsCase& c : cases) {
        // A new page for each case, so that text typed for one case cannot reach the next.
        HWND page = harness.Create(CreateGprsPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        // Left unedited, these values must equal what a fresh page shows, or the default cases
        // fail.
        GprsValues values;
        c.same(values);
        ExpectPressSends(harness, page, c.button, c.build(values), c.name);
        DestroyWindow(page);
    }
}

TEST(GprsPage, CommandsAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateGprsPage);
    TypeAddress(page, IDC_GPRS_SERVER, u"10.0.0.5");
    std::vector<ByteVec> sent = harness.Press(page, IDC_GPRS_SET_SERVER, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The port comes first, low byte first: 54 24 is 2454 hex, the default 9300. The server
    // follows as text with a closing 00.
    EXPECT_EQ(Hex(sent[0]), "1F 73 54 24 31 30 2E 30 2E 30 2E 35 00 ");
    sent = harness.Press(page, IDC_GPRS_SET_APN_NAME, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 06 00 is the length, low byte first. It counts the letter N (4E) and the five letters of
    // CMNET.
    EXPECT_EQ(Hex(sent[0]), "1F 28 67 06 00 4E 43 4D 4E 45 54 ");
    sent = harness.Press(page, IDC_GPRS_SET_APN_PASSWORD, 1);
    ASSERT_EQ(sent.size(), 1u);
    // An empty password is still sent: the length is 1, for the letter P (50) alone.
    EXPECT_EQ(Hex(sent[0]), "1F 28 67 01 00 50 ");
    DestroyWindow(page);
}

TEST(GprsPage, ShowsItsDefaultsAndTextsInBothLanguages) {
    PageHarness harness;
    for (int language : {LANG_ENGLISH, LANG_CHINESE}) {
        // Set before Create, because the texts are read from a page made under this language.
        CurrentLanguage = language;
        HWND page = harness.Create(CreateGprsPage);
        ASSERT_NE(page, nullptr);
        // The default server is in the control's four fields, not just its window text.
        DWORD address = 0;
        // The message returns how many of the four fields are filled, so 4 means that none is
        // blank.
        EXPECT_EQ(SendDlgItemMessageW(page, IDC_GPRS_SERVER, IPM_GETADDRESS, 0,
                                      reinterpret_cast<LPARAM>(&address)),
                  4);
        EXPECT_EQ(address, MAKEIPADDRESS(203, 0, 113, 10));
        EXPECT_EQ(ControlText(page, IDC_GPRS_PORT), u"9300");
        EXPECT_EQ(ControlText(page, IDC_GPRS_APN_NAME), u"CMNET");
        EXPECT_EQ(ControlText(page, IDC_GPRS_APN_USER), u"");
        for (int id : {IDC_GPRS_SET_SERVER, IDC_GPRS_SET_APN_NAME, IDC_GPRS_SET_APN_USER,
                       IDC_GPRS_SET_APN_PASSWORD})
            EXPECT_EQ(ControlText(page, id), language == LANG_ENGLISH ? u"Set" : u"设置") << id;
        SavePageImageIfAsked(page, language == LANG_ENGLISH ? L"gprs_en" : L"gprs_zh");
        DestroyWindow(page);
    }
    CurrentLanguage = LANG_ENGLISH;
}

}  // namespace
