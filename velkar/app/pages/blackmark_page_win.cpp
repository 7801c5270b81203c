// Black-mark page: mode on and off, the mark's search distance and width, the feed before
// cutting and before printing, and a test print and cut to check them.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/blackmark.h"
#include "velkar/resources/resource.h"

namespace {

BlackMarkValues ReadBlackMark(HWND page) {
    BlackMarkValues v;
    v.searchDistance = ItemText(page, IDC_BLACKMARK_SEARCH);
    v.width = ItemText(page, IDC_BLACKMARK_WIDTH);
    v.cutDistance = ItemText(page, IDC_BLACKMARK_CUT);
    v.printDistance = ItemText(page, IDC_BLACKMARK_PRINT);
    return v;
}

void ShowBlackMark(HWND page, const BlackMarkValues& v) {
    SetItemText(page, IDC_BLACKMARK_SEARCH, v.searchDistance);
    SetItemText(page, IDC_BLACKMARK_WIDTH, v.width);
    SetItemText(page, IDC_BLACKMARK_CUT, v.cutDistance);
    SetItemText(page, IDC_BLACKMARK_PRINT, v.printDistance);
}

void InitBlackMark(HWND page) {
    ApplyLangTexts(page, {{IDC_BLACKMARK_ENABLE, u"EnableBlackMark"},
                          {IDC_BLACKMARK_DISABLE, u"DisableBlackMark"},
                          {IDC_BLACKMARK_SEARCH_LABEL, u"BlackMarkSearchDistance"},
                          {IDC_BLACKMARK_WIDTH_LABEL, u"BlackMarkWidth"},
                          {IDC_BLACKMARK_CUT_LABEL, u"DistanceFromCut"},
                          {IDC_BLACKMARK_PRINT_LABEL, u"DistanceFromPrint"},
                          {IDC_BLACKMARK_CUT_UNIT, u"MmCut"},
                          {IDC_BLACKMARK_PRINT_UNIT, u"MmPrint"},
                          {IDC_BLACKMARK_TEST_PRINT, u"SearchBlackMark"},
                          {IDC_BLACKMARK_TEST_CUT, u"CutPaper"},
                          {IDC_BLACKMARK_SET_SEARCH, u"Set"},
                          {IDC_BLACKMARK_SET_WIDTH, u"Set"},
                          {IDC_BLACKMARK_SET_CUT, u"Set"},
                          {IDC_BLACKMARK_SET_PRINT, u"Set"}});
    AddLangToolTip(IDC_BLACKMARK_ENABLE, page, u"ToolTip_IDCBM_BTNENABLEBM");
    AddLangToolTip(IDC_BLACKMARK_DISABLE, page, u"ToolTip_IDCBM_BTNDISABLEBM");
    AddLangToolTip(IDC_BLACKMARK_TEST_PRINT, page, u"ToolTip_IDCBM_BTNNEXTBM");
    AddLangToolTip(IDC_BLACKMARK_TEST_CUT, page, u"ToolTip_IDCBM_BTNNEXTCUT");
    AddLangToolTip(IDC_BLACKMARK_SET_SEARCH, page, u"ToolTip_IDCBM_BTNSETBMSEARCHDISTANCE");
    AddLangToolTip(IDC_BLACKMARK_SET_WIDTH, page, u"ToolTip_IDCBM_BTNSETBMWIDTH");
    AddLangToolTip(IDC_BLACKMARK_SET_CUT, page, u"ToolTip_IDCBM_BTNSETDISTANCEFROMCUT");
    AddLangToolTip(IDC_BLACKMARK_SET_PRINT, page, u"ToolTip_IDCBM_BTNSETDISTANCEFROMPRINT");
    ShowBlackMark(page, BlackMarkValues{});
}

constexpr PageAction kBlackMarkActions[] = {
    SetButton(IDC_BLACKMARK_ENABLE, [](HWND) { return BuildBlackMarkMode(true); }),
    SetButton(IDC_BLACKMARK_DISABLE, [](HWND) { return BuildBlackMarkMode(false); }),
    SetButton(IDC_BLACKMARK_SET_SEARCH,
              [](HWND page) { return BuildBlackMarkSearchDistance(ReadBlackMark(page)); }),
    SetButton(IDC_BLACKMARK_SET_WIDTH,
              [](HWND page) { return BuildBlackMarkWidth(ReadBlackMark(page)); }),
    SetButton(IDC_BLACKMARK_SET_CUT,
              [](HWND page) { return BuildBlackMarkCutPosition(ReadBlackMark(page)); }),
    SetButton(IDC_BLACKMARK_SET_PRINT,
              [](HWND page) { return BuildBlackMarkPrintPosition(ReadBlackMark(page)); }),
    SetButton(IDC_BLACKMARK_TEST_PRINT, [](HWND) { return BuildBlackMarkTestPrint(); }),
    SetButton(IDC_BLACKMARK_TEST_CUT, [](HWND) { return BuildBlackMarkTestCut(); }),
};

INT_PTR CALLBACK BlackMarkPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitBlackMark, kBlackMarkActions});
}

}  // namespace

HWND CreateBlackMarkPage(HWND parent) {
    return CreatePageDialog(parent, IDD_BLACKMARK, BlackMarkPageProc);
}
