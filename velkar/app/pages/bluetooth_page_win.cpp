// Bluetooth page: name and PIN, the BLE pairing code, the Bluetooth MAC and the device class,
// each with its own Set button.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/bluetooth.h"
#include "velkar/resources/resource.h"

namespace {

constexpr int kMacIds[6] = {IDC_BLUETOOTH_MAC1, IDC_BLUETOOTH_MAC2, IDC_BLUETOOTH_MAC3,
                            IDC_BLUETOOTH_MAC4, IDC_BLUETOOTH_MAC5, IDC_BLUETOOTH_MAC6};
constexpr int kClassIds[3] = {IDC_BLUETOOTH_CLASS1, IDC_BLUETOOTH_CLASS2, IDC_BLUETOOTH_CLASS3};

// With no button checked the code goes out as for "None".
BlePairing ReadPairing(HWND page) {
    if (Checked(page, IDC_BLUETOOTH_BLE_NONE)) return BlePairing::None;
    if (Checked(page, IDC_BLUETOOTH_BLE_RANDOM)) return BlePairing::Random;
    if (Checked(page, IDC_BLUETOOTH_BLE_FIXED)) return BlePairing::Fixed;
    return BlePairing::None;
}

int PairingButton(BlePairing pairing) {
    switch (pairing) {
        case BlePairing::Random:
            return IDC_BLUETOOTH_BLE_RANDOM;
        case BlePairing::Fixed:
            return IDC_BLUETOOTH_BLE_FIXED;
        case BlePairing::None:
            break;
    }
    return IDC_BLUETOOTH_BLE_NONE;
}

BluetoothValues ReadBluetooth(HWND page) {
    BluetoothValues v;
    v.name = ItemText(page, IDC_BLUETOOTH_NAME);
    v.pin = ItemText(page, IDC_BLUETOOTH_PIN);
    v.pairing = ReadPairing(page);
    v.bleCode = ItemText(page, IDC_BLUETOOTH_BLE_CODE);
    ReadItemTexts(page, kMacIds, v.mac);
    ReadItemTexts(page, kClassIds, v.deviceClass);
    return v;
}

void ShowBluetooth(HWND page, const BluetoothValues& v) {
    SetItemText(page, IDC_BLUETOOTH_NAME, v.name);
    SetItemText(page, IDC_BLUETOOTH_PIN, v.pin);
    SetItemText(page, IDC_BLUETOOTH_BLE_CODE, v.bleCode);
    ShowItemTexts(page, kMacIds, v.mac);
    CheckRadioButton(page, IDC_BLUETOOTH_BLE_NONE, IDC_BLUETOOTH_BLE_FIXED,
                     PairingButton(v.pairing));
    ShowItemTexts(page, kClassIds, v.deviceClass);
}

void InitBluetooth(HWND page) {
    ApplyLangTexts(page, {{IDC_BLUETOOTH_NAME_LABEL, u"BluetoothName"},
                          {IDC_BLUETOOTH_PIN_LABEL, u"BluetoothPassword"},
                          {IDC_BLUETOOTH_BLE_GROUP, u"BlePassword"},
                          {IDC_BLUETOOTH_BLE_NONE, u"NoPassword"},
                          {IDC_BLUETOOTH_BLE_RANDOM, u"RandomPassword"},
                          {IDC_BLUETOOTH_BLE_FIXED, u"GDPassword"},
                          {IDC_BLUETOOTH_CLASS_LABEL, u"BTClass"},
                          {IDC_BLUETOOTH_SET_NAME_PIN, u"Set"},
                          {IDC_BLUETOOTH_SET_BLE, u"Set"},
                          {IDC_BLUETOOTH_SET_MAC, u"Set"},
                          {IDC_BLUETOOTH_SET_CLASS, u"Set"}});
    AddLangToolTip(IDC_BLUETOOTH_SET_NAME_PIN, page, u"ToolTip_IDCBT_BTNSET");
    ShowBluetooth(page, BluetoothValues{});
}

constexpr PageAction kBluetoothActions[] = {
    SetButton(IDC_BLUETOOTH_SET_NAME_PIN,
              [](HWND page) { return BuildBluetoothNamePin(ReadBluetooth(page)); }),
    SetButton(IDC_BLUETOOTH_SET_BLE,
              [](HWND page) { return BuildBlePairing(ReadBluetooth(page)); }),
    SetButton(IDC_BLUETOOTH_SET_MAC,
              [](HWND page) { return BuildBluetoothMac(ReadBluetooth(page)); }),
    SetButton(IDC_BLUETOOTH_SET_CLASS,
              [](HWND page) { return BuildBluetoothClass(ReadBluetooth(page)); }),
};

INT_PTR CALLBACK BluetoothPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitBluetooth, kBluetoothActions});
}

}  // namespace

HWND CreateBluetoothPage(HWND parent) {
    return CreatePageDialog(parent, IDD_BLUETOOTH, BluetoothPageProc);
}
