// R917 page: the printer's two eight-way DIP switches as sixteen boxes, written into memory
// switches 9 and 10.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/r917.h"
#include "velkar/resources/resource.h"

namespace {

// Boxes 2 and 3 of DIP-1 are fixed on in the printer: shown checked, never changed.
constexpr int kFixedBoxes[] = {IDC_R917_DIP1_2, IDC_R917_DIP1_3};

R917Values ReadR917(HWND page) {
    R917Values v;
    for (int box = 0; box < 8; ++box) {
        v.dip1[box] = Checked(page, IDC_R917_DIP1_1 + box);
        v.dip2[box] = Checked(page, IDC_R917_DIP2_1 + box);
    }
    return v;
}

void ShowR917(HWND page, const R917Values& v) {
    for (int box = 0; box < 8; ++box) {
        SetChecked(page, IDC_R917_DIP1_1 + box, v.dip1[box]);
        SetChecked(page, IDC_R917_DIP2_1 + box, v.dip2[box]);
    }
}

void InitR917(HWND page) {
    ApplyLangTexts(page, {{IDC_R917_SET, u"Set"}});
    ShowR917(page, R917Values{});
    for (int id : kFixedBoxes) EnableItem(page, id, false);
}

constexpr PageAction kR917Actions[] = {
    SetButton(IDC_R917_SET, [](HWND page) { return BuildR917Switches(ReadR917(page)); }),
};

INT_PTR CALLBACK R917PageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitR917, kR917Actions});
}

}  // namespace

HWND CreateR917Page(HWND parent) { return CreatePageDialog(parent, IDD_R917, R917PageProc); }
