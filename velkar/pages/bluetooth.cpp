/*
 * Turns the Bluetooth page's values into printer commands and describes the page's four buttons.
 * The description ties each button to one builder, which reads the shared BluetoothValues without
 * changing them and returns a PageResult. Name and PIN go inside the configuration frame; the
 * other three commands carry their own count in bytes 3 and 4 and go out raw.
 */
#include "velkar/pages/bluetooth.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

PageResult BuildBluetoothNamePin(const BluetoothValues& v) {
    ByteVec payload = {0x1F, 0x42};
    PutText(payload, ToNarrowField(v.name, 98));
    // Neither text is sent with a length, so this 00 is what marks where the name stops and the
    // PIN starts.
    payload.push_back(0x00);
    PutText(payload, ToNarrowField(v.pin, 98));
    payload.push_back(0x00);
    return SendFramed(payload);
}

PageResult BuildBlePairing(const BluetoothValues& v) {
    // The trailing FF FF FF FF already is the command for no pairing code, so that case needs no
    // branch. The count 04 00 covers the four bytes from index 5 on.
    ByteVec bytes = {0x1F, 0x28, 0x42, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    if (v.pairing == BlePairing::Random) {
        bytes[8] = 0xFE;
    } else if (v.pairing == BlePairing::Fixed) {
        // Code 123456 is 0x01E240 and goes as 40 E2 01 00. The top of the page's range, 999999
        // (0x0F423F), fits in 24 bits, and the closing 00 keeps a fixed code distinct from the FE
        // and FF endings of the other two modes.
        const uint32_t code = static_cast<uint32_t>(DecimalTextToInt(LimitChars(v.bleCode, 98)));
        bytes[5] = static_cast<uint8_t>(code & 0xFF);
        bytes[6] = static_cast<uint8_t>((code >> 8) & 0xFF);
        bytes[7] = static_cast<uint8_t>((code >> 16) & 0xFF);
        bytes[8] = 0x00;
    }
    return SendRaw(bytes);
}

PageResult BuildBluetoothMac(const BluetoothValues& v) {
    ByteVec bytes = {0x1F, 0x28, 0x62, 0x06, 0x00};
    // The count 06 in the header has to match the number of entries in the array.
    for (const std::u16string& field : v.mac) bytes.push_back(HexTextToByte(LimitChars(field, 99)));
    return SendRaw(bytes);
}

PageResult BuildBluetoothClass(const BluetoothValues& v) {
    ByteVec bytes = {0x1F, 0x28, 0x74, 0x03, 0x00};
    for (const std::u16string& field : v.deviceClass) {
        bytes.push_back(HexTextToByte(LimitChars(field, 99)));
    }
    return SendRaw(bytes);
}

const PageDescription<BluetoothValues>& BluetoothPageDescription() {
    using V = BluetoothValues;
    static const PageDescription<V> desc{
        "bluetooth",
        "Bluetooth name and PIN, BLE pairing, MAC and device class",
        {SetButton<V>("name-pin", "set name and PIN",
                      {TextField("name", u"BluetoothName", "Bluetooth name", &V::name),
                       TextField("pin", u"BluetoothPassword", "PIN", &V::pin)},
                      BuildBluetoothNamePin),
         SetButton<V>(
             "pairing", "set the BLE pairing code",
             {ChoiceField("pairing", u"BlePassword", "BLE pairing", &V::pairing,
                          {"none", "random", "fixed"}),
              // Six decimal digits, as BLE passkeys are.
              NumberField("ble-code", u"GDPassword", "fixed BLE code", &V::bleCode, {0, 999999})},
             BuildBlePairing),
         SetButton<V>("mac", "set the Bluetooth MAC address",
                      {HexBytesField("mac", nullptr, "MAC address, six hex bytes", &V::mac)},
                      BuildBluetoothMac),
         SetButton<V>(
             "class", "set the device class",
             {HexBytesField("class", u"BTClass", "device class, three hex bytes", &V::deviceClass)},
             BuildBluetoothClass)}};
    return desc;
}
