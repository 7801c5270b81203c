// Bluetooth page: name and PIN, the BLE pairing code, the Bluetooth MAC and the device class,
// each with its own Set button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/bluetooth.h"
#include "velkar/resources/resource.h"

namespace {

// With no pairing button checked the code goes out as for "None".
const PageWindow<BluetoothValues>& BluetoothWindow() {
    // The radio buttons are listed as none, random, fixed, and the list stands for the single
    // field "pairing". The code's edit field has the third button, the fixed one, as its label.
    // Six boxes together make the field "mac" and three make "class", so the order of the IDs is
    // the order of the parts. Name and PIN share one button, which is why six fields need only
    // four.
    static const PageWindow<BluetoothValues> window{
        BluetoothPageDescription(),
        {EditRow(IDC_BLUETOOTH_NAME, "name").Labelled(IDC_BLUETOOTH_NAME_LABEL),
         EditRow(IDC_BLUETOOTH_PIN, "pin").Labelled(IDC_BLUETOOTH_PIN_LABEL),
         RadioRow({IDC_BLUETOOTH_BLE_NONE, IDC_BLUETOOTH_BLE_RANDOM, IDC_BLUETOOTH_BLE_FIXED},
                  "pairing")
             .Labelled(IDC_BLUETOOTH_BLE_GROUP),
         EditRow(IDC_BLUETOOTH_BLE_CODE, "ble-code").Labelled(IDC_BLUETOOTH_BLE_FIXED),
         EditsRow({IDC_BLUETOOTH_MAC1, IDC_BLUETOOTH_MAC2, IDC_BLUETOOTH_MAC3, IDC_BLUETOOTH_MAC4,
                   IDC_BLUETOOTH_MAC5, IDC_BLUETOOTH_MAC6},
                  "mac"),
         EditsRow({IDC_BLUETOOTH_CLASS1, IDC_BLUETOOTH_CLASS2, IDC_BLUETOOTH_CLASS3}, "class")
             .Labelled(IDC_BLUETOOTH_CLASS_LABEL)},
        {{IDC_BLUETOOTH_SET_NAME_PIN, "name-pin"},
         {IDC_BLUETOOTH_SET_BLE, "pairing"},
         {IDC_BLUETOOTH_SET_MAC, "mac"},
         {IDC_BLUETOOTH_SET_CLASS, "class"}}};
    return window;
}

void InitBluetooth(HWND page) {
    // The fixed-code radio button is not in this list, although it serves as the label of the code
    // field.
    ApplyLangTexts(page, {{IDC_BLUETOOTH_BLE_NONE, u"NoPassword"},
                          {IDC_BLUETOOTH_BLE_RANDOM, u"RandomPassword"},
                          {IDC_BLUETOOTH_SET_NAME_PIN, u"Set"},
                          {IDC_BLUETOOTH_SET_BLE, u"Set"},
                          {IDC_BLUETOOTH_SET_MAC, u"Set"},
                          {IDC_BLUETOOTH_SET_CLASS, u"Set"}});
    AddLangToolTip(IDC_BLUETOOTH_SET_NAME_PIN, page, u"ToolTip_IDCBT_BTNSET");
    // Shown from a fresh BluetoothValues, not from anything read out of the printer.
    ShowPageValues(page, BluetoothWindow(), BluetoothValues{});
}

INT_PTR CALLBACK BluetoothPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // The table is passed with each message, but it is built only once.
    return HandleDescribedPage(page, message, wParam, BluetoothWindow(), {InitBluetooth, {}});
}

}  // namespace

HWND CreateBluetoothPage(HWND parent) {
    return CreatePageDialog(parent, IDD_BLUETOOTH, BluetoothPageProc);
}
