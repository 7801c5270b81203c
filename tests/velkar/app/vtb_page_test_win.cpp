// VTB page through its real dialog: controls in, frames at a loopback listener out.
#include "velkar/shell/windows_headers_win.h"
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/vtb.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// The page has three buttons with a builder each, so the row names the builder along with the
// button; edit and same must describe one and the same change.
struct VtbCase {
    const char* name;
    int button;
    PageResult (*build)(const VtbValues&);
    std::function<void(HWND)> edit;        // what the user does on the page
    std::function<void(VtbValues&)> same;  // the same change in values
};

TEST(VtbPage, SetButtonsSendTheBuildersBytes) {
    const VtbCase cases[] = {
        {"basic defaults", IDC_VTB_SET_BASIC, BuildVtbBasic, [](HWND) {}, [](VtbValues&) {}},
        {"basic lists", IDC_VTB_SET_BASIC, BuildVtbBasic,
         [](HWND p) {
             // ChooseIndex picks a place in the list, and VtbValues holds the same place, not the
             // speed or code itself; the builder turns it into what is sent.
             ChooseIndex(p, IDC_VTB_BAUD, 13);
             ChooseIndex(p, IDC_VTB_CODEPAGE, 16);
             ChooseIndex(p, IDC_VTB_DENSITY, 2);
             ChooseIndex(p, IDC_VTB_FONT, 3);
             ChooseIndex(p, IDC_VTB_LINE_FEED, 1);
         },
         [](VtbValues& v) {
             v.baudRate = 13;
             v.codePage = 16;
             v.density = 2;
             v.font = 3;
             v.lineFeed = 1;
         }},
        // Numbers keep their low 16 bits; a text without leading digits is 0.
        {"basic numbers", IDC_VTB_SET_BASIC, BuildVtbBasic,
         [](HWND p) {
             // 300 fits and goes unchanged, while 65536 is one past 16 bits and becomes 0, the
             // same as abc.
             TypeText(p, IDC_VTB_IDLE_TIME, u"300");
             TypeText(p, IDC_VTB_POWER_OFF_TIME, u" -1");
             TypeText(p, IDC_VTB_MAX_FEED, u"abc");
             TypeText(p, IDC_VTB_PAGE_LENGTH, u"65536");
         },
         [](VtbValues& v) {
             v.idleTime = u"300";
             v.powerOffTime = u" -1";
             v.maxFeed = u"abc";
             v.pageLength = u"65536";
         }},
        {"bluetooth defaults", IDC_VTB_SET_BLUETOOTH, BuildVtbBluetooth, [](HWND) {},
         [](VtbValues&) {}},
        // Name and password beyond 18 and 8 characters are cut by the reading.
        {"bluetooth long texts", IDC_VTB_SET_BLUETOOTH, BuildVtbBluetooth,
         [](HWND p) {
             // The name is cut to Printer-Kitchen-Le and the password to 12345678.
             TypeText(p, IDC_VTB_BT_NAME, u"Printer-Kitchen-Left-2");
             TypeText(p, IDC_VTB_BT_PASSWORD, u"1234567890");
         },
         [](VtbValues& v) {
             v.btName = u"Printer-Kitchen-Left-2";
             v.btPassword = u"1234567890";
         }},
        {"factory defaults", IDC_VTB_SET_FACTORY, BuildVtbFactory, [](HWND) {}, [](VtbValues&) {}},
        {"factory without serial", IDC_VTB_SET_FACTORY, BuildVtbFactory,
         [](HWND p) {
             TypeText(p, IDC_VTB_DEVICE_NAME, u"Bar 3");
             TypeText(p, IDC_VTB_DEVICE_NO, u"");
         },
         [](VtbValues& v) {
             v.deviceName = u"Bar 3";
             v.deviceNo = u"";
         }},
    };
    PageHarness harness;
    // The page preselects its speed from the current port, so a serial port left there could
    // change the basic rows; an empty record leaves the default.
    StoreCurrentPort(PortRecord{});
    for (const VtbCase& c : cases) {
        HWND page = harness.Create(CreateVtbPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        VtbValues values;
        c.same(values);
        ExpectPressSends(harness, page, c.button, c.build(values), c.name);
        DestroyWindow(page);
    }
}

TEST(VtbPage, FramesAsThePrinterReadsThem) {
    PageHarness harness;
    StoreCurrentPort(PortRecord{});
    HWND page = harness.Create(CreateVtbPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_VTB_SET_BASIC, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Ten header bytes ending in the length 10 00 = 16, low byte first, then two check bytes, then
    // 16 data bytes. 8C is the XOR of the header (03 ^ FF ^ 60 ^ 10), 4A that of the data (4B ^
    // 01, the two C8 cancel). In the data, 00 00 4B 00 is 19200 with the high byte first.
    EXPECT_EQ(Hex(sent[0]),
              "03 FF 60 00 00 00 00 00 10 00 8C 4A 00 00 4B 00 00 01 00 00 00 00 00 00 C8 00 "
              "C8 00 ");

    TypeText(page, IDC_VTB_BT_PASSWORD, u"");
    sent = harness.Press(page, IDC_VTB_SET_BLUETOOTH, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Nine data bytes: the seven letters of Printer, their closing zero, and a lone zero for the
    // empty password.
    EXPECT_EQ(Hex(sent[0]), "03 FF 61 00 00 00 00 00 09 00 94 46 50 72 69 6E 74 65 72 00 00 ");

    TypeText(page, IDC_VTB_DEVICE_NO, u"A1");
    sent = harness.Press(page, IDC_VTB_SET_FACTORY, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The same layout with 11 data bytes: Printer, zero, A1, zero. The data XOR is 46 for Printer,
    // and 46 ^ 41 ^ 31 = 36.
    EXPECT_EQ(Hex(sent[0]),
              "03 FF 64 00 00 00 00 00 0B 00 93 36 50 72 69 6E 74 65 72 00 41 31 00 ");
    DestroyWindow(page);

    // In Chinese the default code page is simplified Chinese, code FF.
    CurrentLanguage = LANG_CHINESE;
    page = harness.Create(CreateVtbPage);
    sent = harness.Press(page, IDC_VTB_SET_BASIC, 1);
    // Restored before the assertion that may leave the test, so a failure there does not pass
    // Chinese on to later tests.
    CurrentLanguage = LANG_ENGLISH;
    ASSERT_EQ(sent.size(), 1u);
    // Just two bytes differ from the English frame: the code page, and with it the data XOR, 4A ^
    // FF = B5. The header check stays 8C because the length is unchanged.
    EXPECT_EQ(Hex(sent[0]),
              "03 FF 60 00 00 00 00 00 10 00 8C B5 00 00 4B 00 FF 01 00 00 00 00 00 00 C8 00 "
              "C8 00 ");
    DestroyWindow(page);
}

TEST(VtbPage, PreselectsTheSerialSpeedOfThePort) {
    PageHarness harness;
    PortRecord serial;
    serial.kind = COM;
    serial.comName = u"COM1";
    serial.baudRate = 115200;
    StoreCurrentPort(serial);
    HWND page = harness.Create(CreateVtbPage);
    EXPECT_EQ(ControlText(page, IDC_VTB_BAUD), u"115200");
    VtbValues values;
    // The place of 115200 is read back from the control, so the expected bytes follow the list
    // even if its order changes; the text check above proves it is the right entry.
    values.baudRate = ChosenIndex(page, IDC_VTB_BAUD);
    ExpectPressSends(harness, page, IDC_VTB_SET_BASIC, BuildVtbBasic(values), "115200");
    DestroyWindow(page);

    // A speed not in the list leaves the default.
    serial.baudRate = 12345;
    StoreCurrentPort(serial);
    page = harness.Create(CreateVtbPage);
    EXPECT_EQ(ControlText(page, IDC_VTB_BAUD), u"19200");
    DestroyWindow(page);
    // The stored port outlives this test, so the serial record must not stay behind.
    StoreCurrentPort(PortRecord{});
}

TEST(VtbPage, ShowsItsDefaultsAndTextsInBothLanguages) {
    PageHarness harness;
    StoreCurrentPort(PortRecord{});
    for (int language : {LANG_ENGLISH, LANG_CHINESE}) {
        CurrentLanguage = language;
        HWND page = harness.Create(CreateVtbPage);
        ASSERT_NE(page, nullptr);
        const bool english = language == LANG_ENGLISH;
        // Comparing with the table sizes catches a list that was filled short.
        EXPECT_EQ(ComboCount(page, IDC_VTB_BAUD), kBaudEntryCount);
        EXPECT_EQ(ComboCount(page, IDC_VTB_CODEPAGE), kCodePageCount);
        // The preselected code page depends on the language; density, font and line feed do not.
        EXPECT_EQ(ControlText(page, IDC_VTB_CODEPAGE),
                  english ? u"CP437[U.S.A., Standard Europe]" : u"简体中文");
        EXPECT_EQ(ControlText(page, IDC_VTB_DENSITY), u"NORMAL");
        EXPECT_EQ(ControlText(page, IDC_VTB_FONT), u"A 12x24");
        EXPECT_EQ(ControlText(page, IDC_VTB_LINE_FEED), u"LF(0x0A)");
        EXPECT_EQ(ControlText(page, IDC_VTB_MAX_FEED), u"200");
        EXPECT_EQ(ControlText(page, IDC_VTB_BT_NAME), u"Printer");
        EXPECT_EQ(ControlText(page, IDC_VTB_CODEPAGE_LABEL), english ? u"Codepage" : u"语言");
        EXPECT_EQ(ControlText(page, IDC_VTB_POWER_OFF_TIME_LABEL),
                  english ? u"Power Off Time(s)" : u"关机时间(s)");
        EXPECT_EQ(ControlText(page, IDC_VTB_DEVICE_NO_LABEL), english ? u"Device No" : u"序列号");
        for (int id : {IDC_VTB_SET_BASIC, IDC_VTB_SET_BLUETOOTH, IDC_VTB_SET_FACTORY})
            EXPECT_EQ(ControlText(page, id), english ? u"Set" : u"设置");
        SavePageImageIfAsked(page, english ? L"vtb_en" : L"vtb_zh");
        DestroyWindow(page);
    }
    CurrentLanguage = LANG_ENGLISH;
}

}  // namespace
