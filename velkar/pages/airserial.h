// Wireless serial module page: address, speeds, channel and options of the radio module,
// sent as one 1F 28 52 function command.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

constexpr int kAirSerialTtlSpeedCount = 8;
constexpr int kAirSerialAirSpeedCount = 8;
constexpr int kAirSerialChannelCount = 256;
constexpr int kAirSerialWakeupCount = 8;
constexpr int kAirSerialPowerCount = 4;
extern const char16_t* const kAirSerialTtlSpeeds[kAirSerialTtlSpeedCount];
extern const char16_t* const kAirSerialAirSpeeds[kAirSerialAirSpeedCount];
extern const char16_t* const kAirSerialWakeupTimes[kAirSerialWakeupCount];
extern const char16_t* const kAirSerialPowers[kAirSerialPowerCount];
// Language keys of the two-item lists, index 0 first.
extern const char16_t* const kAirSerialTransModeKeys[2];
extern const char16_t* const kAirSerialIoDriveKeys[2];
extern const char16_t* const kAirSerialFecKeys[2];

struct AirSerialValues {
    std::u16string address = u"0";
    int ttlSpeed = 3;  // "9600"
    int airSpeed = 0;  // "1.2k"
    int channel = 80;
    int transMode = 0;  // transparent
    int ioDrive = 1;    // open-drain
    int wakeup = 0;     // "250ms"
    int fec = 1;        // on
    int txPower = 0;    // "27dBm"
};

// 1F 28 52 05 00, address (big-endian), speed byte, channel, option byte.
PageResult BuildAirSerialSettings(const AirSerialValues& v);

// The page described once: its fields and buttons.
const PageDescription<AirSerialValues>& AirSerialPageDescription();
