// Cutter page: the return, full-cut and half-cut step counts of the cutter motor.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/cutter.h"
#include "velkar/resources/resource.h"

namespace {

// Sets up a page with three step counts and one button that sends them together. CutterWindow ties
// the edit fields to their names, InitCutter shows the starting values, and CutterPageProc gives
// both to the shared page handler.
const PageWindow<CutterValues>& CutterWindow() {
    static const PageWindow<CutterValues> window{
        CutterPageDescription(),
        {EditRow(IDC_CUTTER_RETURN, "return-step").Labelled(IDC_CUTTER_RETURN_LABEL),
         EditRow(IDC_CUTTER_FULL_CUT, "full-cut-step").Labelled(IDC_CUTTER_FULL_CUT_LABEL),
         EditRow(IDC_CUTTER_HALF_CUT, "half-cut-step").Labelled(IDC_CUTTER_HALF_CUT_LABEL)},
        {{IDC_CUTTER_SET, "set"}}};
    return window;
}

void InitCutter(HWND page) {
    ApplyLangTexts(page, {{IDC_CUTTER_SET, u"cutterSetCutterStep"}});
    // The numbers first shown are those of a fresh CutterValues, not the ones the printer holds.
    ShowPageValues(page, CutterWindow(), CutterValues{});
}

INT_PTR CALLBACK CutterPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, CutterWindow(), {InitCutter, {}});
}

}  // namespace

HWND CreateCutterPage(HWND parent) { return CreatePageDialog(parent, IDD_CUTTER, CutterPageProc); }
