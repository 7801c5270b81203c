// Bluetooth page: name and PIN (framed), BLE pairing code, Bluetooth MAC and device
// class (function commands sent raw).
#pragma once
#include <array>
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

enum class BlePairing { None, Random, Fixed };

// Pre-filled PIN and BLE code; settings the user replaces, not secrets.
inline constexpr char16_t kDefaultBluetoothPin[] = u"0000";
inline constexpr char16_t kDefaultBleCode[] = u"000000";

struct BluetoothValues {
    std::u16string name = u"Printer";
    std::u16string pin = kDefaultBluetoothPin;
    BlePairing pairing = BlePairing::None;
    std::u16string bleCode = kDefaultBleCode;
    std::array<std::u16string, 6> mac = {u"00", u"00", u"00", u"00", u"00", u"00"};
    std::array<std::u16string, 3> deviceClass = {u"00", u"1F", u"00"};
};

// 1F 42, name, 00, PIN, 00 (system code page, at most 98 bytes each); framed.
PageResult BuildBluetoothNamePin(const BluetoothValues& v);
// 1F 28 42 04 00 + FF FF FF FF (none), FF FF FF FE (random) or the code's low 24 bits
// least significant first and 00 (fixed).
PageResult BuildBlePairing(const BluetoothValues& v);
// 1F 28 62 06 00 + six hexadecimal bytes.
PageResult BuildBluetoothMac(const BluetoothValues& v);
// 1F 28 74 03 00 + three hexadecimal bytes.
PageResult BuildBluetoothClass(const BluetoothValues& v);

// The page described once: its fields and buttons.
const PageDescription<BluetoothValues>& BluetoothPageDescription();
