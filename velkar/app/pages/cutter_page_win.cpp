// Cutter page: the return, full-cut and half-cut step counts of the cutter motor.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/cutter.h"
#include "velkar/resources/resource.h"

namespace {

CutterValues ReadCutter(HWND page) {
    CutterValues v;
    v.returnStep = ItemText(page, IDC_CUTTER_RETURN);
    v.fullCutStep = ItemText(page, IDC_CUTTER_FULL_CUT);
    v.halfCutStep = ItemText(page, IDC_CUTTER_HALF_CUT);
    return v;
}

void ShowCutter(HWND page, const CutterValues& v) {
    SetItemText(page, IDC_CUTTER_RETURN, v.returnStep);
    SetItemText(page, IDC_CUTTER_FULL_CUT, v.fullCutStep);
    SetItemText(page, IDC_CUTTER_HALF_CUT, v.halfCutStep);
}

void InitCutter(HWND page) {
    ApplyLangTexts(page, {{IDC_CUTTER_RETURN_LABEL, u"cutterReturnStep"},
                          {IDC_CUTTER_FULL_CUT_LABEL, u"cutterFullCutStep"},
                          {IDC_CUTTER_HALF_CUT_LABEL, u"cutterHalfCutStep"},
                          {IDC_CUTTER_SET, u"cutterSetCutterStep"}});
    ShowCutter(page, CutterValues{});
}

constexpr PageAction kCutterActions[] = {
    SetButton(IDC_CUTTER_SET, [](HWND page) { return BuildCutterSteps(ReadCutter(page)); }),
};

INT_PTR CALLBACK CutterPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitCutter, kCutterActions});
}

}  // namespace

HWND CreateCutterPage(HWND parent) { return CreatePageDialog(parent, IDD_CUTTER, CutterPageProc); }
