// Basic page: baud rate, code page, font, density and the device flags in one Set press.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/basic.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"

namespace {

// Ties the controls of one dialog page to named fields through a table, so that the page needs no
// read or write code of its own. BasicWindow builds the table and lends it both to InitBasic,
// which fills the controls, and to BasicPageProc, which passes it on with each message.
// CreateBasicPage is the one function here that other files can call.
const PageWindow<BasicValues>& BasicWindow() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const PageWindow<BasicValues> window{
        BasicPageDescription(),
        {ListRow(IDC_BASIC_CODEPAGE, "code-page", CodePageTexts())
             .Labelled(IDC_BASIC_CODEPAGE_LABEL),
         ListRow(IDC_BASIC_BAUD, "baud", EntryTexts(kBaudEntries)).Labelled(IDC_BASIC_BAUD_LABEL),
         ListRow(IDC_BASIC_PARITY, "parity", {u"NONE", u"ODD", u"EVEN"})
             .Labelled(IDC_BASIC_PARITY_LABEL),
         ListRow(IDC_BASIC_FONT, "font", {u"FONT-A", u"FONT-B"}).Labelled(IDC_BASIC_FONT_LABEL),
         ListRow(IDC_BASIC_DENSITY, "density", {u"Light", u"Normal", u"Dark"})
             .Labelled(IDC_BASIC_DENSITY_LABEL),
         ListRow(IDC_BASIC_CHARS, "chars-per-line", {u"48", u"40"}).Labelled(IDC_BASIC_CHARS_LABEL),
         BoxRow(IDC_BASIC_REPRINT, "auto-reprint").Labelled(IDC_BASIC_REPRINT),
         BoxRow(IDC_BASIC_BUZZER, "buzzer").Labelled(IDC_BASIC_BUZZER),
         BoxRow(IDC_BASIC_DRAWER, "drawer").Labelled(IDC_BASIC_DRAWER),
         BoxRow(IDC_BASIC_CUTTER, "cutter").Labelled(IDC_BASIC_CUTTER)},
        {{IDC_BASIC_SET, "set"}}};
    return window;
}

void InitBasic(HWND page) {
    ApplyLangTexts(page, {{IDC_BASIC_SET, u"Set"}});
    AddLangToolTip(IDC_BASIC_SET, page, u"ToolTip_IDCBASIC_BTNSET");
    // Only the baud rate is replaced below; the other fields are shown as BasicValues sets them.
    BasicValues defaults;
    // The printer's own serial speed is preselected once, when the page is made.
    defaults.baudRate = BaudEntryForPortRate(CopyCurrentPort().baudRate);
    ShowPageValues(page, BasicWindow(), defaults);
}

INT_PTR CALLBACK BasicPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // The second, empty member adds no actions, since Set is already in the table.
    return HandleDescribedPage(page, message, wParam, BasicWindow(), {InitBasic, {}});
}

}  // namespace

HWND CreateBasicPage(HWND parent) { return CreatePageDialog(parent, IDD_BASIC, BasicPageProc); }
