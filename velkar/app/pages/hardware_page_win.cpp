// Hardware page: fourteen options, each with a check box, sent together in one block whose
// mask tells the printer which of them to apply.
#include "velkar/shell/windows_headers_win.h"

#include <string>
#include <vector>

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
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

// The option boxes are the window's own: they say which options the block applies (the
// console checks an option's box when one of its fields is given).
void ReadOptionBoxes(HWND page, HardwareValues& v) {
    // The bit number indexes both the box IDs and the flags, so the order of kOptionBoxes must
    // follow the mask: bit 0 is the Bluetooth box, bit 5 the paper sensor and bit 7 the beep.
    // Swapping two IDs would mark the wrong option.
    for (int bit = 0; bit < kHwOptionCount; ++bit)
        v.checked[bit] = Checked(page, kOptionBoxes[bit]);
}

// The reverse of ReadOptionBoxes, using the same bit order, so flags shown and then read back come
// out unchanged.
void ShowOptionBoxes(HWND page, const HardwareValues& v) {
    for (int bit = 0; bit < kHwOptionCount; ++bit)
        SetChecked(page, kOptionBoxes[bit], v.checked[bit]);
}

// Keeps the order of kPrintSpeeds, one text for each speed.
std::vector<std::u16string> SpeedTexts() {
    std::vector<std::u16string> texts;
    for (int value : kPrintSpeeds) texts.push_back(DecimalText(value));
    return texts;
}

// Puts "Mode " before each text from NumberTexts(3); the word is fixed here and does not go
// through the language texts.
std::vector<std::u16string> PrintModeTexts() {
    std::vector<std::u16string> texts;
    for (const std::u16string& number : NumberTexts(3)) texts.push_back(u"Mode " + number);
    return texts;
}

const PageWindow<HardwareValues>& HardwareWindow() {
    // The table has sixteen rows for fourteen options, because one beep box covers three fields:
    // count, on time and off time. Those three therefore have plain labels, while the other
    // thirteen rows are labelled by their own check boxes. The rows need not follow the mask: the
    // sensor is the third row but bit 5, and only kOptionBoxes decides the bit. The boxes
    // themselves are no rows, so the last two members, ReadOptionBoxes and ShowOptionBoxes, carry
    // them between the page and the values.
    static const PageWindow<HardwareValues> window{
        HardwarePageDescription(),
        {LangListRow(IDC_HARDWARE_BT, "bluetooth",
                     {u"HWEnableBT24", u"HWEnableBT4", u"HWEnableBT2", u"HWDisableBT"})
             .Labelled(IDC_HARDWARE_BT_CHECK),
         LangListRow(IDC_HARDWARE_CUTTER, "cutter",
                     {u"HWEnableCutter", u"HWDisableCutter", u"HWAutoCutOnCoverClosed"})
             .Labelled(IDC_HARDWARE_CUTTER_CHECK),
         LangListRow(IDC_HARDWARE_SENSOR, "paper-sensor",
                     {u"HWDisablePaperEnding", u"HWEnablePaperEnding1", u"HWEnablePaperEnding2",
                      u"HWEnablePaperEnding12"})
             .Labelled(IDC_HARDWARE_SENSOR_CHECK),
         EditRow(IDC_HARDWARE_HEAT_DOT, "max-heat-dot").Labelled(IDC_HARDWARE_HEAT_DOT_CHECK),
         EditRow(IDC_HARDWARE_HEAT_ON, "heat-on-time").Labelled(IDC_HARDWARE_HEAT_ON_CHECK),
         EditRow(IDC_HARDWARE_HEAT_OFF, "heat-off-time").Labelled(IDC_HARDWARE_HEAT_OFF_CHECK),
         LangListRow(IDC_HARDWARE_USB, "usb-function",
                     {u"HWUSBPrintingSupport", u"HWUSBSerialPort", u"HWUSBRndisPort"})
             .Labelled(IDC_HARDWARE_USB_CHECK),
         EditRow(IDC_HARDWARE_BEEP_COUNT, "beep-count").Labelled(IDC_HARDWARE_BEEP_COUNT_LABEL),
         EditRow(IDC_HARDWARE_BEEP_ON, "beep-on-ms").Labelled(IDC_HARDWARE_BEEP_ON_LABEL),
         EditRow(IDC_HARDWARE_BEEP_OFF, "beep-off-ms").Labelled(IDC_HARDWARE_BEEP_OFF_LABEL),
         // Takes any typed number; a listed one is shown chosen.
         TypedListRow(IDC_HARDWARE_SPEED, "print-speed", SpeedTexts())
             .Labelled(IDC_HARDWARE_SPEED_CHECK),
         ListRow(IDC_HARDWARE_MODE, "print-mode", PrintModeTexts())
             .Labelled(IDC_HARDWARE_MODE_CHECK),
         LangListRow(IDC_HARDWARE_CUT_MODE, "cut-mode",
                     {u"DefaultCutMode", u"HalfCutMode", u"FullCutMode", u"ReverseCutMode"})
             .Labelled(IDC_HARDWARE_CUT_MODE_CHECK),
         LangListRow(IDC_HARDWARE_LOCK, "cover-lock", {u"HWUseCoverLockMode", u"HWUseDrawerMode"})
             .Labelled(IDC_HARDWARE_LOCK_CHECK),
         ListRow(IDC_HARDWARE_FONT, "font-enlargement", {u"2", u"8"})
             .Labelled(IDC_HARDWARE_FONT_CHECK),
         LangListRow(IDC_HARDWARE_MOTOR, "motor-step",
                     {u"DisableMotorStepDetection", u"EnableMotorStepDetection"})
             .Labelled(IDC_HARDWARE_MOTOR_CHECK)},
        {{IDC_HARDWARE_SET, "set"}},
        ReadOptionBoxes,
        ShowOptionBoxes};
    return window;
}

void InitHardware(HWND page) {
    // The beep box is no row's label in the table, and its caption is set here.
    ApplyLangTexts(page, {{IDC_HARDWARE_BEEP_CHECK, u"CutBeep"}, {IDC_HARDWARE_SET, u"Set"}});
    // Nine of the fourteen boxes get a tooltip; print mode, cut mode, cover lock, font and motor
    // step have none.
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
    // Besides the field values, HardwareValues holds the checked flags, so its defaults also
    // decide which boxes start out ticked.
    ShowPageValues(page, HardwareWindow(), HardwareValues{});
}

INT_PTR CALLBACK HardwarePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // No actions are added here, as the page's one command, "set", is in the table.
    return HandleDescribedPage(page, message, wParam, HardwareWindow(), {InitHardware, {}});
}

}  // namespace

HWND CreateHardwarePage(HWND parent) {
    return CreatePageDialog(parent, IDD_HARDWARE, HardwarePageProc);
}
