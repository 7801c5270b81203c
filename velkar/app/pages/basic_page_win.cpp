// Basic page: baud rate, code page, font, density and the device flags in one Set press.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/basic.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"

namespace {

BasicValues ReadBasic(HWND page) {
    BasicValues v;
    v.codePage = ComboIndex(page, IDC_BASIC_CODEPAGE);
    v.baudRate = ComboIndex(page, IDC_BASIC_BAUD);
    v.parity = ComboIndex(page, IDC_BASIC_PARITY);
    v.font = ComboIndex(page, IDC_BASIC_FONT);
    v.density = ComboIndex(page, IDC_BASIC_DENSITY);
    v.charsPerLine = ComboIndex(page, IDC_BASIC_CHARS);
    v.autoReprint = Checked(page, IDC_BASIC_REPRINT);
    v.buzzer = Checked(page, IDC_BASIC_BUZZER);
    v.drawer = Checked(page, IDC_BASIC_DRAWER);
    v.cutter = Checked(page, IDC_BASIC_CUTTER);
    return v;
}

void ShowBasic(HWND page, const BasicValues& v) {
    FillCodePageCombo(page, IDC_BASIC_CODEPAGE, v.codePage);
    FillCombo(page, IDC_BASIC_BAUD, kBaudEntries, v.baudRate);
    FillCombo(page, IDC_BASIC_PARITY, {u"NONE", u"ODD", u"EVEN"}, v.parity);
    FillCombo(page, IDC_BASIC_FONT, {u"FONT-A", u"FONT-B"}, v.font);
    FillCombo(page, IDC_BASIC_DENSITY, {u"Light", u"Normal", u"Dark"}, v.density);
    FillCombo(page, IDC_BASIC_CHARS, {u"48", u"40"}, v.charsPerLine);
    SetChecked(page, IDC_BASIC_REPRINT, v.autoReprint);
    SetChecked(page, IDC_BASIC_BUZZER, v.buzzer);
    SetChecked(page, IDC_BASIC_DRAWER, v.drawer);
    SetChecked(page, IDC_BASIC_CUTTER, v.cutter);
}

void InitBasic(HWND page) {
    ApplyLangTexts(page, {{IDC_BASIC_CODEPAGE_LABEL, u"Language"},
                          {IDC_BASIC_BAUD_LABEL, u"Baudrate"},
                          {IDC_BASIC_PARITY_LABEL, u"Parity"},
                          {IDC_BASIC_FONT_LABEL, u"FontType"},
                          {IDC_BASIC_DENSITY_LABEL, u"Density"},
                          {IDC_BASIC_CHARS_LABEL, u"CharsPerLine"},
                          {IDC_BASIC_BUZZER, u"Buzzer"},
                          {IDC_BASIC_DRAWER, u"Drawer"},
                          {IDC_BASIC_CUTTER, u"Cutter"},
                          {IDC_BASIC_REPRINT, u"AutoReprint"},
                          {IDC_BASIC_SET, u"Set"}});
    AddLangToolTip(IDC_BASIC_SET, page, u"ToolTip_IDCBASIC_BTNSET");
    BasicValues defaults;
    // The printer's own serial speed is preselected once, when the page is made.
    defaults.baudRate = BaudEntryForPortRate(CopyCurrentPort().baudRate);
    ShowBasic(page, defaults);
}

constexpr PageAction kBasicActions[] = {
    SetButton(IDC_BASIC_SET, [](HWND page) { return BuildBasicSettings(ReadBasic(page)); }),
};

INT_PTR CALLBACK BasicPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitBasic, kBasicActions});
}

}  // namespace

HWND CreateBasicPage(HWND parent) { return CreatePageDialog(parent, IDD_BASIC, BasicPageProc); }
