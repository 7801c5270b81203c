// Hardware page: fourteen options, each with a check box, sent together in one block whose
// mask tells the printer which of them to apply.
#include "velkar/shell/windows_headers_win.h"

#include <string>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/hardware.h"
#include "velkar/resources/resource.h"

namespace {

// The option boxes by mask bit.
constexpr int kOptionBoxes[kHwOptionCount] = {
    IDC_HARDWARE_BT_CHECK,      IDC_HARDWARE_CUTTER_CHECK,   IDC_HARDWARE_HEAT_DOT_CHECK,
    IDC_HARDWARE_HEAT_ON_CHECK, IDC_HARDWARE_HEAT_OFF_CHECK, IDC_HARDWARE_SENSOR_CHECK,
    IDC_HARDWARE_USB_CHECK,     IDC_HARDWARE_BEEP_CHECK,     IDC_HARDWARE_SPEED_CHECK,
    IDC_HARDWARE_MODE_CHECK,    IDC_HARDWARE_CUT_MODE_CHECK, IDC_HARDWARE_LOCK_CHECK,
    IDC_HARDWARE_FONT_CHECK,    IDC_HARDWARE_MOTOR_CHECK,
};

constexpr int kPrintModeCount = 3;

// The speed box takes any typed number; a listed one is shown selected.
void ShowSpeed(HWND page, const std::u16string& speed) {
    ClearCombo(page, IDC_HARDWARE_SPEED);
    for (int value : kPrintSpeeds) AddComboText(page, IDC_HARDWARE_SPEED, DecimalText(value));
    const LRESULT listed =
        SendDlgItemMessageW(page, IDC_HARDWARE_SPEED, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(speed.c_str()));
    if (listed != CB_ERR) {
        SetComboIndex(page, IDC_HARDWARE_SPEED, static_cast<int>(listed));
    } else {
        SetItemText(page, IDC_HARDWARE_SPEED, speed);
    }
}

void ShowPrintModes(HWND page, int selected) {
    ClearCombo(page, IDC_HARDWARE_MODE);
    for (int mode = 0; mode < kPrintModeCount; ++mode)
        AddComboText(page, IDC_HARDWARE_MODE, u"Mode " + DecimalText(mode));
    SetComboIndex(page, IDC_HARDWARE_MODE, selected);
}

HardwareValues ReadHardware(HWND page) {
    HardwareValues v;
    for (int bit = 0; bit < kHwOptionCount; ++bit)
        v.checked[bit] = Checked(page, kOptionBoxes[bit]);
    v.bluetooth = ComboIndex(page, IDC_HARDWARE_BT);
    v.cutter = ComboIndex(page, IDC_HARDWARE_CUTTER);
    v.paperSensor = ComboIndex(page, IDC_HARDWARE_SENSOR);
    v.maxHeatDot = ItemText(page, IDC_HARDWARE_HEAT_DOT);
    v.heatOnTime = ItemText(page, IDC_HARDWARE_HEAT_ON);
    v.heatOffTime = ItemText(page, IDC_HARDWARE_HEAT_OFF);
    v.usbFunction = ComboIndex(page, IDC_HARDWARE_USB);
    v.beepCount = ItemText(page, IDC_HARDWARE_BEEP_COUNT);
    v.beepOnMs = ItemText(page, IDC_HARDWARE_BEEP_ON);
    v.beepOffMs = ItemText(page, IDC_HARDWARE_BEEP_OFF);
    v.printSpeed = ItemText(page, IDC_HARDWARE_SPEED);
    v.printMode = ComboIndex(page, IDC_HARDWARE_MODE);
    v.cutMode = ComboIndex(page, IDC_HARDWARE_CUT_MODE);
    v.coverLock = ComboIndex(page, IDC_HARDWARE_LOCK);
    v.fontEnlargement = ComboIndex(page, IDC_HARDWARE_FONT);
    v.motorStep = ComboIndex(page, IDC_HARDWARE_MOTOR);
    return v;
}

void ShowHardware(HWND page, const HardwareValues& v) {
    FillLangCombo(page, IDC_HARDWARE_BT,
                  {u"HWEnableBT24", u"HWEnableBT4", u"HWEnableBT2", u"HWDisableBT"}, v.bluetooth);
    FillLangCombo(page, IDC_HARDWARE_CUTTER,
                  {u"HWEnableCutter", u"HWDisableCutter", u"HWAutoCutOnCoverClosed"}, v.cutter);
    FillLangCombo(page, IDC_HARDWARE_SENSOR,
                  {u"HWDisablePaperEnding", u"HWEnablePaperEnding1", u"HWEnablePaperEnding2",
                   u"HWEnablePaperEnding12"},
                  v.paperSensor);
    SetItemText(page, IDC_HARDWARE_HEAT_DOT, v.maxHeatDot);
    SetItemText(page, IDC_HARDWARE_HEAT_ON, v.heatOnTime);
    SetItemText(page, IDC_HARDWARE_HEAT_OFF, v.heatOffTime);
    FillLangCombo(page, IDC_HARDWARE_USB,
                  {u"HWUSBPrintingSupport", u"HWUSBSerialPort", u"HWUSBRndisPort"}, v.usbFunction);
    SetItemText(page, IDC_HARDWARE_BEEP_COUNT, v.beepCount);
    SetItemText(page, IDC_HARDWARE_BEEP_ON, v.beepOnMs);
    SetItemText(page, IDC_HARDWARE_BEEP_OFF, v.beepOffMs);
    ShowSpeed(page, v.printSpeed);
    ShowPrintModes(page, v.printMode);
    FillLangCombo(page, IDC_HARDWARE_CUT_MODE,
                  {u"DefaultCutMode", u"HalfCutMode", u"FullCutMode", u"ReverseCutMode"},
                  v.cutMode);
    FillLangCombo(page, IDC_HARDWARE_LOCK, {u"HWUseCoverLockMode", u"HWUseDrawerMode"},
                  v.coverLock);
    FillCombo(page, IDC_HARDWARE_FONT, {u"2", u"8"}, v.fontEnlargement);
    FillLangCombo(page, IDC_HARDWARE_MOTOR,
                  {u"DisableMotorStepDetection", u"EnableMotorStepDetection"}, v.motorStep);
    for (int bit = 0; bit < kHwOptionCount; ++bit)
        SetChecked(page, kOptionBoxes[bit], v.checked[bit]);
}

void InitHardware(HWND page) {
    ApplyLangTexts(page, {{IDC_HARDWARE_BT_CHECK, u"BluetoothFunction"},
                          {IDC_HARDWARE_CUTTER_CHECK, u"CutterFunction"},
                          {IDC_HARDWARE_SENSOR_CHECK, u"PaperEndingFunction"},
                          {IDC_HARDWARE_HEAT_DOT_CHECK, u"MaxHeatDot"},
                          {IDC_HARDWARE_HEAT_ON_CHECK, u"HeatOnTime"},
                          {IDC_HARDWARE_HEAT_OFF_CHECK, u"HeatOffTime"},
                          {IDC_HARDWARE_USB_CHECK, u"USBFunction"},
                          {IDC_HARDWARE_BEEP_CHECK, u"CutBeep"},
                          {IDC_HARDWARE_BEEP_COUNT_LABEL, u"BeepTimes"},
                          {IDC_HARDWARE_BEEP_ON_LABEL, u"BeepOn"},
                          {IDC_HARDWARE_BEEP_OFF_LABEL, u"BeepOff"},
                          {IDC_HARDWARE_SPEED_CHECK, u"SetPrintSpeed"},
                          {IDC_HARDWARE_MODE_CHECK, u"SetPrintMode"},
                          {IDC_HARDWARE_CUT_MODE_CHECK, u"SetCutMode"},
                          {IDC_HARDWARE_FONT_CHECK, u"HWFontMaxEnlargement"},
                          {IDC_HARDWARE_LOCK_CHECK, u"HWCoverLockMode"},
                          {IDC_HARDWARE_MOTOR_CHECK, u"HWMotorStepDetection"},
                          {IDC_HARDWARE_SET, u"Set"}});
    AddLangToolTip(IDC_HARDWARE_BT_CHECK, page, u"ToolTip_IDCHW_CHKBT");
    AddLangToolTip(IDC_HARDWARE_CUTTER_CHECK, page, u"ToolTip_IDCHW_CHKCUTTER");
    AddLangToolTip(IDC_HARDWARE_SENSOR_CHECK, page, u"ToolTip_IDCHW_CHKPAPERENDING");
    AddLangToolTip(IDC_HARDWARE_HEAT_DOT_CHECK, page, u"ToolTip_IDCHW_CHKMAXHEATDOT");
    AddLangToolTip(IDC_HARDWARE_HEAT_ON_CHECK, page, u"ToolTip_IDCHW_CHKHEATONTIME");
    AddLangToolTip(IDC_HARDWARE_HEAT_OFF_CHECK, page, u"ToolTip_IDCHW_CHKHEATOFFTIME");
    AddLangToolTip(IDC_HARDWARE_USB_CHECK, page, u"ToolTip_IDCHW_CHKUSBFUNCTION");
    AddLangToolTip(IDC_HARDWARE_BEEP_CHECK, page, u"ToolTip_IDCHW_CHKCUTBEEP");
    AddLangToolTip(IDC_HARDWARE_SPEED_CHECK, page, u"ToolTip_IDCHW_CHKSETPRINTSPEED");
    AddLangToolTip(IDC_HARDWARE_SET, page, u"ToolTip_IDCHW_BTNSET");
    ShowHardware(page, HardwareValues{});
}

constexpr PageAction kHardwareActions[] = {
    SetButton(IDC_HARDWARE_SET, [](HWND page) { return BuildHardwareBlock(ReadHardware(page)); }),
};

INT_PTR CALLBACK HardwarePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitHardware, kHardwareActions});
}

}  // namespace

HWND CreateHardwarePage(HWND parent) {
    return CreatePageDialog(parent, IDD_HARDWARE, HardwarePageProc);
}
