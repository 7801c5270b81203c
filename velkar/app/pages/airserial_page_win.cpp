// Wireless serial module page: the radio module's address, speeds, channel and options, all
// sent by one Set button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/airserial.h"
#include "velkar/resources/resource.h"

namespace {

void FillChannels(HWND page, int selected) {
    ClearCombo(page, IDC_AIRSERIAL_CHANNEL);
    for (int channel = 0; channel < kAirSerialChannelCount; ++channel)
        AddComboText(page, IDC_AIRSERIAL_CHANNEL, DecimalText(channel));
    SetComboIndex(page, IDC_AIRSERIAL_CHANNEL, selected);
}

AirSerialValues ReadAirSerial(HWND page) {
    AirSerialValues v;
    v.address = ItemText(page, IDC_AIRSERIAL_ADDRESS);
    v.ttlSpeed = ComboIndex(page, IDC_AIRSERIAL_TTL_SPEED);
    v.airSpeed = ComboIndex(page, IDC_AIRSERIAL_AIR_SPEED);
    v.channel = ComboIndex(page, IDC_AIRSERIAL_CHANNEL);
    v.transMode = ComboIndex(page, IDC_AIRSERIAL_TRANS_MODE);
    v.ioDrive = ComboIndex(page, IDC_AIRSERIAL_IO_DRIVE);
    v.wakeup = ComboIndex(page, IDC_AIRSERIAL_WAKEUP);
    v.fec = ComboIndex(page, IDC_AIRSERIAL_FEC);
    v.txPower = ComboIndex(page, IDC_AIRSERIAL_POWER);
    return v;
}

void ShowAirSerial(HWND page, const AirSerialValues& v) {
    SetItemText(page, IDC_AIRSERIAL_ADDRESS, v.address);
    FillCombo(page, IDC_AIRSERIAL_TTL_SPEED, kAirSerialTtlSpeeds, v.ttlSpeed);
    FillCombo(page, IDC_AIRSERIAL_AIR_SPEED, kAirSerialAirSpeeds, v.airSpeed);
    FillChannels(page, v.channel);
    FillLangCombo(page, IDC_AIRSERIAL_TRANS_MODE, kAirSerialTransModeKeys, v.transMode);
    FillLangCombo(page, IDC_AIRSERIAL_IO_DRIVE, kAirSerialIoDriveKeys, v.ioDrive);
    FillCombo(page, IDC_AIRSERIAL_WAKEUP, kAirSerialWakeupTimes, v.wakeup);
    FillLangCombo(page, IDC_AIRSERIAL_FEC, kAirSerialFecKeys, v.fec);
    FillCombo(page, IDC_AIRSERIAL_POWER, kAirSerialPowers, v.txPower);
}

void InitAirSerial(HWND page) {
    ApplyLangTexts(page, {{IDC_AIRSERIAL_ADDRESS_LABEL, u"ModuleAddress"},
                          {IDC_AIRSERIAL_TTL_SPEED_LABEL, u"TTLSpeed"},
                          {IDC_AIRSERIAL_AIR_SPEED_LABEL, u"AIRSpeed"},
                          {IDC_AIRSERIAL_CHANNEL_LABEL, u"CommunicationChannel"},
                          {IDC_AIRSERIAL_TRANS_MODE_LABEL, u"TransMode"},
                          {IDC_AIRSERIAL_IO_DRIVE_LABEL, u"IODriverMode"},
                          {IDC_AIRSERIAL_WAKEUP_LABEL, u"WirelessWakeupTime"},
                          {IDC_AIRSERIAL_FEC_LABEL, u"FECSwitch"},
                          {IDC_AIRSERIAL_POWER_LABEL, u"TXPower"},
                          {IDC_AIRSERIAL_SET, u"Set"}});
    AddLangToolTip(IDC_AIRSERIAL_SET, page, u"ToolTip_IDCE31_BTNSET");
    ShowAirSerial(page, AirSerialValues{});
}

constexpr PageAction kAirSerialActions[] = {
    SetButton(IDC_AIRSERIAL_SET,
              [](HWND page) { return BuildAirSerialSettings(ReadAirSerial(page)); }),
};

INT_PTR CALLBACK AirSerialPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitAirSerial, kAirSerialActions});
}

}  // namespace

HWND CreateAirSerialPage(HWND parent) {
    return CreatePageDialog(parent, IDD_AIRSERIAL, AirSerialPageProc);
}
