// USB identity page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/usbid.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// One row: edit changes the controls and same makes the equal change to a default UsbIdValues, so
// both must be kept in step for the expected bytes to match.
struct UsbCase {
    const char* name;
    int button;
    std::function<void(HWND)> edit;          // what the user does on the page
    std::function<void(UsbIdValues&)> same;  // the same change in values
};

TEST(UsbPage, SetButtonsSendTheBuildersBytes) {
    // The lambdas of one row capture this by reference, so it must outlive their calls. Cut to 31
    // characters, the vendor name is 31 N's and the device name D with 30 N's.
    const std::u16string longName(40, u'N');
    const UsbCase cases[] = {
        {"names empty", IDC_USB_SET_NAMES, [](HWND) {}, [](UsbIdValues&) {}},
        {"names typed", IDC_USB_SET_NAMES,
         [](HWND p) {
             TypeText(p, IDC_USB_VENDOR_NAME, u"Acme Printers");
             TypeText(p, IDC_USB_DEVICE_NAME, u"Receipt 80");
         },
         [](UsbIdValues& v) {
             v.vendorName = u"Acme Printers";
             v.deviceName = u"Receipt 80";
         }},
        // 31 characters of each are read.
        {"names too long", IDC_USB_SET_NAMES,
         [&](HWND p) {
             TypeText(p, IDC_USB_VENDOR_NAME, longName);
             TypeText(p, IDC_USB_DEVICE_NAME, u"D" + longName);
         },
         [&](UsbIdValues& v) {
             v.vendorName = longName;
             v.deviceName = u"D" + longName;
         }},
        // The identifiers' edits do not change the names command.
        {"names ignore the identifiers", IDC_USB_SET_NAMES,
         [](HWND p) { TypeText(p, IDC_USB_VID, u"0483"); }, [](UsbIdValues&) {}},
        {"identifiers empty", IDC_USB_SET_IDS, [](HWND) {}, [](UsbIdValues&) {}},
        {"identifiers typed", IDC_USB_SET_IDS,
         [](HWND p) {
             TypeText(p, IDC_USB_VID, u"0483");
             TypeText(p, IDC_USB_PID, u"5740");
         },
         [](UsbIdValues& v) {
             v.vid = u"0483";
             v.pid = u"5740";
         }},
        {"identifiers with prefix and lower case", IDC_USB_SET_IDS,
         [](HWND p) {
             TypeText(p, IDC_USB_VID, u"0x0483");
             TypeText(p, IDC_USB_PID, u" 57ab");
         },
         [](UsbIdValues& v) {
             v.vid = u"0x0483";
             v.pid = u" 57ab";
         }},
        // Low 16 bits; a number beyond the signed 32-bit range saturates; no digits gives 0.
        {"identifiers out of range", IDC_USB_SET_IDS,
         [](HWND p) {
             // Read as hexadecimal, 12345 keeps 2345. Nine F's saturate at 7FFFFFFF, whose low 16
             // bits are FFFF.
             TypeText(p, IDC_USB_VID, u"12345");
             TypeText(p, IDC_USB_PID, u"FFFFFFFFF");
         },
         [](UsbIdValues& v) {
             v.vid = u"12345";
             v.pid = u"FFFFFFFFF";
         }},
        {"identifiers not hexadecimal", IDC_USB_SET_IDS,
         [](HWND p) {
             TypeText(p, IDC_USB_VID, u"xyz");
             TypeText(p, IDC_USB_PID, u"-1");
         },
         [](UsbIdValues& v) {
             v.vid = u"xyz";
             v.pid = u"-1";
         }},
    };
    PageHarness harness;
    for (const UsbCase& c : cases) {
        // A new page for each row, so text typed for one row cannot reach the next.
        HWND page = harness.Create(CreateUsbPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        UsbIdValues values;
        c.same(values);
        // The expected bytes come from the builders themselves, so this shows that the dialog
        // hands over the right texts; the bytes are pinned in the next test.
        const PageResult expected =
            c.button == IDC_USB_SET_NAMES ? BuildUsbNames(values) : BuildUsbIds(values);
        ExpectPressSends(harness, page, c.button, expected, c.name);
        DestroyWindow(page);
    }
}

TEST(UsbPage, FramesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateUsbPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_USB_SET_NAMES, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 05 00 is the length, low byte first: it counts 1F 55, one zero byte for each empty name, and
    // the last byte. That last byte is the XOR of the ones counted before it: 1F ^ 55 = 4A.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 05 00 1F 55 00 00 4A ");
    TypeText(page, IDC_USB_VENDOR_NAME, u"AB");
    TypeText(page, IDC_USB_DEVICE_NAME, u"CD");
    sent = harness.Press(page, IDC_USB_SET_NAMES, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Each name goes as its characters and a closing zero, so the length grows by four to 9. The
    // names turn 4A into 4E: 41 ^ 42 = 03, 43 ^ 44 = 07, 4A ^ 03 ^ 07 = 4E.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 09 00 1F 55 41 42 00 43 44 00 4E ");

    for (const char16_t* vid : {u"0483", u"0x0483"}) {
        TypeText(page, IDC_USB_VID, vid);
        TypeText(page, IDC_USB_PID, u"5740");
        sent = harness.Press(page, IDC_USB_SET_IDS, 1);
        ASSERT_EQ(sent.size(), 1u);
        // Both spellings of the VID give the same frame. Unlike the length, the identifiers go
        // high byte first: 0483 as 04 83.
        EXPECT_EQ(Hex(sent[0]), "1F 28 0F 07 00 1F 75 04 83 57 40 FA ");
    }
    TypeText(page, IDC_USB_VID, u"FFFFFFFFF");
    // The page still holds 5740 from the loop; clearing it makes the PID 00 00. The FF FF of the
    // VID cancels in the XOR, leaving 1F ^ 75 = 6A.
    TypeText(page, IDC_USB_PID, u"");
    sent = harness.Press(page, IDC_USB_SET_IDS, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 07 00 1F 75 FF FF 00 00 6A ");
    DestroyWindow(page);
}

TEST(UsbPage, ShowsItsTextsAndEmptyFields) {
    PageHarness harness;
    for (int language : {1, 0}) {
        // Set before Create, so that the page is built in this language.
        CurrentLanguage = language;
        const bool english = language == 1;
        HWND page = harness.Create(CreateUsbPage);
        EXPECT_EQ(ControlText(page, IDC_USB_VENDOR_NAME_LABEL),
                  english ? u"USB Vendor Name" : u"USB厂商名称");
        EXPECT_EQ(ControlText(page, IDC_USB_DEVICE_NAME_LABEL),
                  english ? u"USB Device Name" : u"USB设备名称");
        EXPECT_EQ(ControlText(page, IDC_USB_VID_LABEL), u"USB VID");
        EXPECT_EQ(ControlText(page, IDC_USB_PID_LABEL), u"USB PID");
        EXPECT_EQ(ControlText(page, IDC_USB_VID_PREFIX), u"0x");
        EXPECT_EQ(ControlText(page, IDC_USB_PID_PREFIX), u"0x");
        for (int id : {IDC_USB_SET_NAMES, IDC_USB_SET_IDS})
            EXPECT_EQ(ControlText(page, id), english ? u"Set" : u"设置");
        for (int id : {IDC_USB_VENDOR_NAME, IDC_USB_DEVICE_NAME, IDC_USB_VID, IDC_USB_PID})
            EXPECT_EQ(ControlText(page, id), u"");
        SavePageImageIfAsked(page, english ? L"usb_en" : L"usb_zh");
        DestroyWindow(page);
    }
    // The language is global, so it goes back to English for the tests that follow.
    CurrentLanguage = 1;
}

}  // namespace
