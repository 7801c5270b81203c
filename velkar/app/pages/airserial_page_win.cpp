// Wireless serial module page: the radio module's address, speeds, channel and options, all
// sent by one Set button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/airserial.h"
#include "velkar/resources/resource.h"

namespace {

const PageWindow<AirSerialValues>& AirSerialWindow() {
    static const PageWindow<AirSerialValues> window{
        AirSerialPageDescription(),
        {EditRow(IDC_AIRSERIAL_ADDRESS, "address"),
         ListRow(IDC_AIRSERIAL_TTL_SPEED, "ttl-speed", EntryTexts(kAirSerialTtlSpeeds)),
         ListRow(IDC_AIRSERIAL_AIR_SPEED, "air-speed", EntryTexts(kAirSerialAirSpeeds)),
         ListRow(IDC_AIRSERIAL_CHANNEL, "channel", NumberTexts(kAirSerialChannelCount)),
         LangListRow(IDC_AIRSERIAL_TRANS_MODE, "trans-mode", EntryTexts(kAirSerialTransModeKeys)),
         LangListRow(IDC_AIRSERIAL_IO_DRIVE, "io-drive", EntryTexts(kAirSerialIoDriveKeys)),
         ListRow(IDC_AIRSERIAL_WAKEUP, "wakeup", EntryTexts(kAirSerialWakeupTimes)),
         LangListRow(IDC_AIRSERIAL_FEC, "fec", EntryTexts(kAirSerialFecKeys)),
         ListRow(IDC_AIRSERIAL_POWER, "tx-power", EntryTexts(kAirSerialPowers))},
        {{IDC_AIRSERIAL_SET, "set"}}};
    return window;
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
    ShowPageValues(page, AirSerialWindow(), AirSerialValues{});
}

INT_PTR CALLBACK AirSerialPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, AirSerialWindow(), {InitAirSerial, {}});
}

}  // namespace

HWND CreateAirSerialPage(HWND parent) {
    return CreatePageDialog(parent, IDD_AIRSERIAL, AirSerialPageProc);
}
