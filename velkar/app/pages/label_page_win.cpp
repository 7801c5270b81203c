// Label page: label mode, calibration, command language, saved variables, position
// adjustment and the paper sensor, one short command per button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/label.h"
#include "velkar/resources/resource.h"

namespace {

// A list without a selection reads as -1, and its Set button then sends nothing.
LabelValues ReadLabel(HWND page) {
    LabelValues v;
    v.cmdSet = ComboIndex(page, IDC_LABEL_CMD_SET);
    v.optical = ComboIndex(page, IDC_LABEL_OPTICAL);
    v.printPosition = ItemText(page, IDC_LABEL_PRINT_POSITION);
    v.tearPosition = ItemText(page, IDC_LABEL_TEAR_POSITION);
    return v;
}

void ShowLabel(HWND page, const LabelValues& v) {
    FillCombo(page, IDC_LABEL_CMD_SET, kLabelCmdSets, v.cmdSet);
    FillLangCombo(page, IDC_LABEL_OPTICAL, kLabelOpticalKeys, v.optical);
    SetItemText(page, IDC_LABEL_PRINT_POSITION, v.printPosition);
    SetItemText(page, IDC_LABEL_TEAR_POSITION, v.tearPosition);
}

void InitLabel(HWND page) {
    ApplyLangTexts(page, {{IDC_LABEL_MODE_ON, u"labelEnableLabelMode"},
                          {IDC_LABEL_MODE_OFF, u"labelDisableLabelMode"},
                          {IDC_LABEL_CALIBRATE, u"labelCalibrate"},
                          {IDC_LABEL_CMD_SET_GROUP, u"labelCmdSet"},
                          {IDC_LABEL_SET_CMD_SET, u"Set"},
                          {IDC_LABEL_SAVE_VARIABLE_GROUP, u"labelSaveVariable"},
                          {IDC_LABEL_SAVE_VARIABLE_ON, u"labelEnableSaveVariable"},
                          {IDC_LABEL_SAVE_VARIABLE_OFF, u"labelDisableSaveVariable"},
                          {IDC_LABEL_POSITION_GROUP, u"Position Adjustment"},
                          {IDC_LABEL_PRINT_POSITION_LABEL, u"Print Position Adjustment:"},
                          {IDC_LABEL_TEAR_POSITION_LABEL, u"Tear Position Adjustment:"},
                          {IDC_LABEL_SET_POSITIONS, u"Set"},
                          {IDC_LABEL_OPTICAL_GROUP, u"Optical Function"},
                          {IDC_LABEL_SET_OPTICAL, u"Set"}});
    ShowLabel(page, LabelValues{});
}

constexpr PageAction kLabelActions[] = {
    SetButton(IDC_LABEL_MODE_ON, [](HWND) { return BuildLabelModeOn(); }),
    SetButton(IDC_LABEL_MODE_OFF, [](HWND) { return BuildLabelModeOff(); }),
    SetButton(IDC_LABEL_CALIBRATE, [](HWND) { return BuildLabelCalibrate(); }),
    SetButton(IDC_LABEL_SET_CMD_SET, [](HWND page) { return BuildLabelCmdSet(ReadLabel(page)); }),
    SetButton(IDC_LABEL_SAVE_VARIABLE_ON, [](HWND) { return BuildLabelSaveVariable(true); }),
    SetButton(IDC_LABEL_SAVE_VARIABLE_OFF, [](HWND) { return BuildLabelSaveVariable(false); }),
    SetButton(IDC_LABEL_SET_POSITIONS,
              [](HWND page) { return BuildLabelPositions(ReadLabel(page)); }),
    SetButton(IDC_LABEL_SET_OPTICAL, [](HWND page) { return BuildLabelOptical(ReadLabel(page)); }),
};

INT_PTR CALLBACK LabelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitLabel, kLabelActions});
}

}  // namespace

HWND CreateLabelPage(HWND parent) { return CreatePageDialog(parent, IDD_LABEL, LabelPageProc); }
