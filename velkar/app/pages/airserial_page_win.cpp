// Wireless serial module page: the radio module's address, speeds, channel and options, all
// sent by one Set button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/airserial.h"
#include "velkar/resources/resource.h"

namespace {

// Built on the first call and then shared, so showing, reading and the Set button work from one
// table. Rows are tied to fields by name alone: HandleDescribedPage checks the names at
// WM_INITDIALOG and aborts on one the description lacks. In the list rows the entry's index is
// what is held, so the order of the entry tables matters, not just their texts.
const PageWindow<AirSerialValues>& AirSerialWindow() {
    static const PageWindow<AirSerialValues> window{
        AirSerialPageDescription(),
        {EditRow(IDC_AIRSERIAL_ADDRESS, "address").Labelled(IDC_AIRSERIAL_ADDRESS_LABEL),
         ListRow(IDC_AIRSERIAL_TTL_SPEED, "ttl-speed", EntryTexts(kAirSerialTtlSpeeds))
             .Labelled(IDC_AIRSERIAL_TTL_SPEED_LABEL),
         ListRow(IDC_AIRSERIAL_AIR_SPEED, "air-speed", EntryTexts(kAirSerialAirSpeeds))
             .Labelled(IDC_AIRSERIAL_AIR_SPEED_LABEL),
         ListRow(IDC_AIRSERIAL_CHANNEL, "channel", NumberTexts(kAirSerialChannelCount))
             .Labelled(IDC_AIRSERIAL_CHANNEL_LABEL),
         LangListRow(IDC_AIRSERIAL_TRANS_MODE, "trans-mode", EntryTexts(kAirSerialTransModeKeys))
             .Labelled(IDC_AIRSERIAL_TRANS_MODE_LABEL),
         LangListRow(IDC_AIRSERIAL_IO_DRIVE, "io-drive", EntryTexts(kAirSerialIoDriveKeys))
             .Labelled(IDC_AIRSERIAL_IO_DRIVE_LABEL),
         ListRow(IDC_AIRSERIAL_WAKEUP, "wakeup", EntryTexts(kAirSerialWakeupTimes))
             .Labelled(IDC_AIRSERIAL_WAKEUP_LABEL),
         LangListRow(IDC_AIRSERIAL_FEC, "fec", EntryTexts(kAirSerialFecKeys))
             .Labelled(IDC_AIRSERIAL_FEC_LABEL),
         ListRow(IDC_AIRSERIAL_POWER, "tx-power", EntryTexts(kAirSerialPowers))
             .Labelled(IDC_AIRSERIAL_POWER_LABEL)},
        {{IDC_AIRSERIAL_SET, "set"}}};
    return window;
}

// Runs after HandleDescribedPage has checked the table and set the row labels, which leaves the
// button's text, its tooltip and the starting values.
void InitAirSerial(HWND page) {
    ApplyLangTexts(page, {{IDC_AIRSERIAL_SET, u"Set"}});
    AddLangToolTip(IDC_AIRSERIAL_SET, page, u"ToolTip_IDCE31_BTNSET");
    // This call also fills the lists, which would otherwise stay empty; the entries chosen are
    // those of a default AirSerialValues.
    ShowPageValues(page, AirSerialWindow(), AirSerialValues{});
}

INT_PTR CALLBACK AirSerialPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // The action list is empty because Set is in the window's button table, which PressPageButton
    // tries before the shared procedure sees the command.
    return HandleDescribedPage(page, message, wParam, AirSerialWindow(), {InitAirSerial, {}});
}

}  // namespace

HWND CreateAirSerialPage(HWND parent) {
    return CreatePageDialog(parent, IDD_AIRSERIAL, AirSerialPageProc);
}
