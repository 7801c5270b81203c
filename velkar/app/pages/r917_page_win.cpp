// R917 page: the printer's two eight-way DIP switches as sixteen boxes, written into memory
// switches 9 and 10.
#include "velkar/shell/windows_headers_win.h"

#include <vector>

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/r917.h"
#include "velkar/resources/resource.h"

namespace {

// Boxes 2 and 3 of DIP-1 are fixed on in the printer: shown checked, never changed.
constexpr int kFixedBoxes[] = {IDC_R917_DIP1_2, IDC_R917_DIP1_3};

// The boxes of a switch, box 1 first.
std::vector<int> SwitchBoxes(int first) {
    std::vector<int> ids;
    for (int box = 0; box < 8; ++box) ids.push_back(first + box);
    return ids;
}

const PageWindow<R917Values>& R917Window() {
    static const PageWindow<R917Values> window{R917PageDescription(),
                                               {BoxesRow(SwitchBoxes(IDC_R917_DIP1_1), "dip1"),
                                                BoxesRow(SwitchBoxes(IDC_R917_DIP2_1), "dip2")},
                                               {{IDC_R917_SET, "set"}}};
    return window;
}

void InitR917(HWND page) {
    ApplyLangTexts(page, {{IDC_R917_SET, u"Set"}});
    ShowPageValues(page, R917Window(), R917Values{});
    for (int id : kFixedBoxes) EnableItem(page, id, false);
}

INT_PTR CALLBACK R917PageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, R917Window(), {InitR917, {}});
}

}  // namespace

HWND CreateR917Page(HWND parent) { return CreatePageDialog(parent, IDD_R917, R917PageProc); }
