// Label page: label mode, calibration, command language, saved variables, position
// adjustment and the paper sensor, one short command per button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/label.h"
#include "velkar/resources/resource.h"

namespace {

// A list without a selection reads as -1, and its Set button then sends nothing.
const PageWindow<LabelValues>& LabelWindow() {
    // Label mode and saved variables each have two buttons for one action, told apart by the true
    // or false beside them. The two positions share the button "positions", so neither is sent by
    // a button of its own. The optical entries are language keys and need LangListRow, while the
    // command set names go into a plain ListRow and are shown as they stand.
    static const PageWindow<LabelValues> window{
        LabelPageDescription(),
        {ListRow(IDC_LABEL_CMD_SET, "cmd-set", EntryTexts(kLabelCmdSets))
             .Labelled(IDC_LABEL_CMD_SET_GROUP),
         LangListRow(IDC_LABEL_OPTICAL, "optical", EntryTexts(kLabelOpticalKeys))
             .Labelled(IDC_LABEL_OPTICAL_GROUP),
         EditRow(IDC_LABEL_PRINT_POSITION, "print-position")
             .Labelled(IDC_LABEL_PRINT_POSITION_LABEL),
         EditRow(IDC_LABEL_TEAR_POSITION, "tear-position").Labelled(IDC_LABEL_TEAR_POSITION_LABEL)},
        {{IDC_LABEL_MODE_ON, "mode", true},
         {IDC_LABEL_MODE_OFF, "mode", false},
         {IDC_LABEL_CALIBRATE, "calibrate"},
         {IDC_LABEL_SET_CMD_SET, "cmd-set"},
         {IDC_LABEL_SAVE_VARIABLE_ON, "save-variable", true},
         {IDC_LABEL_SAVE_VARIABLE_OFF, "save-variable", false},
         {IDC_LABEL_SET_POSITIONS, "positions"},
         {IDC_LABEL_SET_OPTICAL, "optical"}}};
    return window;
}

void InitLabel(HWND page) {
    // The second member of each pair is a key for the language texts, even where it looks like a
    // finished caption, as "Position Adjustment" does.
    ApplyLangTexts(page, {{IDC_LABEL_MODE_ON, u"labelEnableLabelMode"},
                          {IDC_LABEL_MODE_OFF, u"labelDisableLabelMode"},
                          {IDC_LABEL_CALIBRATE, u"labelCalibrate"},
                          {IDC_LABEL_SET_CMD_SET, u"Set"},
                          {IDC_LABEL_SAVE_VARIABLE_GROUP, u"labelSaveVariable"},
                          {IDC_LABEL_SAVE_VARIABLE_ON, u"labelEnableSaveVariable"},
                          {IDC_LABEL_SAVE_VARIABLE_OFF, u"labelDisableSaveVariable"},
                          {IDC_LABEL_POSITION_GROUP, u"Position Adjustment"},
                          {IDC_LABEL_SET_POSITIONS, u"Set"},
                          {IDC_LABEL_SET_OPTICAL, u"Set"}});
    // Filled from a fresh LabelValues; no button is pressed by this, so opening the page sends no
    // command from here.
    ShowPageValues(page, LabelWindow(), LabelValues{});
}

INT_PTR CALLBACK LabelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // All eight buttons are in the table, so the list of extra actions stays empty.
    return HandleDescribedPage(page, message, wParam, LabelWindow(), {InitLabel, {}});
}

}  // namespace

HWND CreateLabelPage(HWND parent) { return CreatePageDialog(parent, IDD_LABEL, LabelPageProc); }
