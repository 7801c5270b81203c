// VTB page: basic, Bluetooth and factory settings of one family of portable printers, each
// group sent with its own Set button in the printers' own frame.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/vtb.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// The table is a function-local static, built on the first call, so the page description and the
// list texts are fetched once. InitVtb and VtbPageProc then work on the same object. Each row
// pairs a control ID with the name of one value, and each button entry pairs a button with the
// name of the group it sends.
const PageWindow<VtbValues>& VtbWindow() {
    static const PageWindow<VtbValues> window{
        VtbPageDescription(),
        {ListRow(IDC_VTB_BAUD, "baud", EntryTexts(kBaudEntries)).Labelled(IDC_VTB_BAUD_LABEL),
         ListRow(IDC_VTB_CODEPAGE, "code-page", CodePageTexts()).Labelled(IDC_VTB_CODEPAGE_LABEL),
         ListRow(IDC_VTB_DENSITY, "density", EntryTexts(kVtbDensities))
             .Labelled(IDC_VTB_DENSITY_LABEL),
         ListRow(IDC_VTB_FONT, "font", EntryTexts(kVtbFonts)).Labelled(IDC_VTB_FONT_LABEL),
         ListRow(IDC_VTB_LINE_FEED, "line-feed", EntryTexts(kVtbLineFeeds))
             .Labelled(IDC_VTB_LINE_FEED_LABEL),
         EditRow(IDC_VTB_IDLE_TIME, "idle-time").Labelled(IDC_VTB_IDLE_TIME_LABEL),
         EditRow(IDC_VTB_POWER_OFF_TIME, "power-off-time").Labelled(IDC_VTB_POWER_OFF_TIME_LABEL),
         EditRow(IDC_VTB_MAX_FEED, "max-feed").Labelled(IDC_VTB_MAX_FEED_LABEL),
         EditRow(IDC_VTB_PAGE_LENGTH, "page-length").Labelled(IDC_VTB_PAGE_LENGTH_LABEL),
         EditRow(IDC_VTB_BT_NAME, "bt-name").Labelled(IDC_VTB_BT_NAME_LABEL),
         EditRow(IDC_VTB_BT_PASSWORD, "bt-password").Labelled(IDC_VTB_BT_PASSWORD_LABEL),
         EditRow(IDC_VTB_DEVICE_NAME, "device-name").Labelled(IDC_VTB_DEVICE_NAME_LABEL),
         EditRow(IDC_VTB_DEVICE_NO, "device-no").Labelled(IDC_VTB_DEVICE_NO_LABEL)},
        {{IDC_VTB_SET_BASIC, "basic"},
         {IDC_VTB_SET_BLUETOOTH, "bluetooth"},
         {IDC_VTB_SET_FACTORY, "factory"}}};
    return window;
}

// Button texts come first, then the starting values are prepared in a local VtbValues and put into
// the controls in one call.
void InitVtb(HWND page) {
    ApplyLangTexts(page, {{IDC_VTB_SET_BASIC, u"Set"},
                          {IDC_VTB_SET_BLUETOOTH, u"Set"},
                          {IDC_VTB_SET_FACTORY, u"Set"}});
    // Fields not assigned below keep the defaults that VtbValues itself gives them.
    VtbValues defaults;
    // The printer's own serial speed is preselected once, when the page is made, and the code
    // page follows the interface language.
    defaults.baudRate = BaudEntryForPortRate(CopyCurrentPort().baudRate);
    defaults.codePage = VtbDefaultCodePageEntry(CurrentLanguage);
    // This has to follow both assignments, because a field changed in `defaults` afterwards would
    // not reach its control.
    ShowPageValues(page, VtbWindow(), defaults);
}

// VtbWindow() is evaluated for every message, so the first message to arrive builds the table,
// even if that comes before WM_INITDIALOG. The empty braces after InitVtb mean the page adds no
// control actions of its own.
INT_PTR CALLBACK VtbPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, VtbWindow(), {InitVtb, {}});
}

}  // namespace

HWND CreateVtbPage(HWND parent) { return CreatePageDialog(parent, IDD_VTB, VtbPageProc); }
