// VTB page: basic, Bluetooth and factory settings of one family of portable printers, each
// group sent with its own Set button in the printers' own frame.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/vtb.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

VtbValues ReadVtb(HWND page) {
    VtbValues v;
    v.baudRate = ComboIndex(page, IDC_VTB_BAUD);
    v.codePage = ComboIndex(page, IDC_VTB_CODEPAGE);
    v.density = ComboIndex(page, IDC_VTB_DENSITY);
    v.font = ComboIndex(page, IDC_VTB_FONT);
    v.lineFeed = ComboIndex(page, IDC_VTB_LINE_FEED);
    v.idleTime = ItemText(page, IDC_VTB_IDLE_TIME);
    v.powerOffTime = ItemText(page, IDC_VTB_POWER_OFF_TIME);
    v.maxFeed = ItemText(page, IDC_VTB_MAX_FEED);
    v.pageLength = ItemText(page, IDC_VTB_PAGE_LENGTH);
    v.btName = ItemText(page, IDC_VTB_BT_NAME);
    v.btPassword = ItemText(page, IDC_VTB_BT_PASSWORD);
    v.deviceName = ItemText(page, IDC_VTB_DEVICE_NAME);
    v.deviceNo = ItemText(page, IDC_VTB_DEVICE_NO);
    return v;
}

void ShowVtb(HWND page, const VtbValues& v) {
    FillCombo(page, IDC_VTB_BAUD, kBaudEntries, v.baudRate);
    FillCodePageCombo(page, IDC_VTB_CODEPAGE, v.codePage);
    FillCombo(page, IDC_VTB_DENSITY, kVtbDensities, v.density);
    FillCombo(page, IDC_VTB_FONT, kVtbFonts, v.font);
    FillCombo(page, IDC_VTB_LINE_FEED, kVtbLineFeeds, v.lineFeed);
    SetItemText(page, IDC_VTB_IDLE_TIME, v.idleTime);
    SetItemText(page, IDC_VTB_POWER_OFF_TIME, v.powerOffTime);
    SetItemText(page, IDC_VTB_MAX_FEED, v.maxFeed);
    SetItemText(page, IDC_VTB_PAGE_LENGTH, v.pageLength);
    SetItemText(page, IDC_VTB_BT_NAME, v.btName);
    SetItemText(page, IDC_VTB_BT_PASSWORD, v.btPassword);
    SetItemText(page, IDC_VTB_DEVICE_NAME, v.deviceName);
    SetItemText(page, IDC_VTB_DEVICE_NO, v.deviceNo);
}

void InitVtb(HWND page) {
    ApplyLangTexts(page, {{IDC_VTB_BAUD_LABEL, u"Baudrate"},
                          {IDC_VTB_CODEPAGE_LABEL, u"Language"},
                          {IDC_VTB_DENSITY_LABEL, u"Density"},
                          {IDC_VTB_FONT_LABEL, u"FontType"},
                          {IDC_VTB_LINE_FEED_LABEL, u"FeedPaper"},
                          {IDC_VTB_IDLE_TIME_LABEL, u"IdleTime"},
                          {IDC_VTB_POWER_OFF_TIME_LABEL, u"PowerOffTime"},
                          {IDC_VTB_MAX_FEED_LABEL, u"MaxFeed"},
                          {IDC_VTB_PAGE_LENGTH_LABEL, u"PageLength"},
                          {IDC_VTB_SET_BASIC, u"Set"},
                          {IDC_VTB_BT_NAME_LABEL, u"BluetoothName"},
                          {IDC_VTB_BT_PASSWORD_LABEL, u"BluetoothPassword"},
                          {IDC_VTB_SET_BLUETOOTH, u"Set"},
                          {IDC_VTB_DEVICE_NAME_LABEL, u"DeviceName"},
                          {IDC_VTB_DEVICE_NO_LABEL, u"DeviceNo"},
                          {IDC_VTB_SET_FACTORY, u"Set"}});
    VtbValues defaults;
    // The printer's own serial speed is preselected once, when the page is made, and the code
    // page follows the interface language.
    defaults.baudRate = BaudEntryForPortRate(CopyCurrentPort().baudRate);
    defaults.codePage = VtbDefaultCodePageEntry(CurrentLanguage);
    ShowVtb(page, defaults);
}

constexpr PageAction kVtbActions[] = {
    SetButton(IDC_VTB_SET_BASIC, [](HWND page) { return BuildVtbBasic(ReadVtb(page)); }),
    SetButton(IDC_VTB_SET_BLUETOOTH, [](HWND page) { return BuildVtbBluetooth(ReadVtb(page)); }),
    SetButton(IDC_VTB_SET_FACTORY, [](HWND page) { return BuildVtbFactory(ReadVtb(page)); }),
};

INT_PTR CALLBACK VtbPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitVtb, kVtbActions});
}

}  // namespace

HWND CreateVtbPage(HWND parent) { return CreatePageDialog(parent, IDD_VTB, VtbPageProc); }
