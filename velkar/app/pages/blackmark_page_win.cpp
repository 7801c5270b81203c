// Black-mark page: mode on and off, the mark's search distance and width, the feed before
// cutting and before printing, and a test print and cut to check them.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/blackmark.h"
#include "velkar/resources/resource.h"

namespace {

// Describes a page of four edit fields and eight buttons as data, and leaves the message handling
// to HandleDescribedPage. BlackMarkWindow holds the table, InitBlackMark puts the texts, tooltips
// and starting values on the controls, and BlackMarkPageProc joins the two for each message.
// CreateBlackMarkPage makes the dialog with that procedure.
const PageWindow<BlackMarkValues>& BlackMarkWindow() {
    // Enable and Disable share the action "mode" and differ only in the bool they carry, true or
    // false. Field and action names are separate sets: the field "cut-distance" goes with the
    // button "cut-position", while "width" names both.
    static const PageWindow<BlackMarkValues> window{
        BlackMarkPageDescription(),
        {EditRow(IDC_BLACKMARK_SEARCH, "search-distance").Labelled(IDC_BLACKMARK_SEARCH_LABEL),
         EditRow(IDC_BLACKMARK_WIDTH, "width").Labelled(IDC_BLACKMARK_WIDTH_LABEL),
         EditRow(IDC_BLACKMARK_CUT, "cut-distance").Labelled(IDC_BLACKMARK_CUT_LABEL),
         EditRow(IDC_BLACKMARK_PRINT, "print-distance").Labelled(IDC_BLACKMARK_PRINT_LABEL)},
        {{IDC_BLACKMARK_ENABLE, "mode", true},
         {IDC_BLACKMARK_DISABLE, "mode", false},
         {IDC_BLACKMARK_SET_SEARCH, "search-distance"},
         {IDC_BLACKMARK_SET_WIDTH, "width"},
         {IDC_BLACKMARK_SET_CUT, "cut-position"},
         {IDC_BLACKMARK_SET_PRINT, "print-position"},
         {IDC_BLACKMARK_TEST_PRINT, "test-print"},
         {IDC_BLACKMARK_TEST_CUT, "test-cut"}}};
    return window;
}

void InitBlackMark(HWND page) {
    // The four Set buttons take the same language key, so a change to that text reaches all of
    // them.
    ApplyLangTexts(page, {{IDC_BLACKMARK_ENABLE, u"EnableBlackMark"},
                          {IDC_BLACKMARK_DISABLE, u"DisableBlackMark"},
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
    // As the Set captions are alike, each gets a tooltip key of its own to tell them apart.
    AddLangToolTip(IDC_BLACKMARK_SET_SEARCH, page, u"ToolTip_IDCBM_BTNSETBMSEARCHDISTANCE");
    AddLangToolTip(IDC_BLACKMARK_SET_WIDTH, page, u"ToolTip_IDCBM_BTNSETBMWIDTH");
    AddLangToolTip(IDC_BLACKMARK_SET_CUT, page, u"ToolTip_IDCBM_BTNSETDISTANCEFROMCUT");
    AddLangToolTip(IDC_BLACKMARK_SET_PRINT, page, u"ToolTip_IDCBM_BTNSETDISTANCEFROMPRINT");
    // A fresh BlackMarkValues supplies the starting numbers, so a default is changed in that type
    // and not here.
    ShowPageValues(page, BlackMarkWindow(), BlackMarkValues{});
}

INT_PTR CALLBACK BlackMarkPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, BlackMarkWindow(), {InitBlackMark, {}});
}

}  // namespace

HWND CreateBlackMarkPage(HWND parent) {
    return CreatePageDialog(parent, IDD_BLACKMARK, BlackMarkPageProc);
}
