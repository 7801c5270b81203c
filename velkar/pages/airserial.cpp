/*
 * Packs the wireless module's settings into one ten-byte command and describes the page that edits
 * them. Each list choice is held as an index, and that index is itself the value sent, so the
 * order of the tables here is part of the command: moving an entry changes what the module is
 * told. The page description ties each field to a member of AirSerialValues and names
 * BuildAirSerialSettings as the function its button runs.
 */
#include "velkar/pages/airserial.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

// Eight entries use up the three bits the speed byte gives this index; a ninth would wrap to 0.
const char16_t* const kAirSerialTtlSpeeds[kAirSerialTtlSpeedCount] = {
    u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200"};
const char16_t* const kAirSerialAirSpeeds[kAirSerialAirSpeedCount] = {
    u"1.2k", u"2.4k", u"4.8k", u"9.6k", u"19.2k", u"38.4k", u"50k", u"70k"};
const char16_t* const kAirSerialWakeupTimes[kAirSerialWakeupCount] = {
    u"250ms", u"500ms", u"750ms", u"1000ms", u"1250ms", u"1500ms", u"1750ms", u"2000ms"};
// Listed from strongest to weakest, so index 0 is the highest power; the four entries fill a
// two-bit field.
const char16_t* const kAirSerialPowers[kAirSerialPowerCount] = {u"27dBm", u"24dBm", u"21dBm",
                                                                u"18dBm"};
const char16_t* const kAirSerialTransModeKeys[2] = {u"TransMode_TransParency",
                                                    u"TransMode_FixedPoint"};
const char16_t* const kAirSerialIoDriveKeys[2] = {
    u"IODriverMode_TXDAUXPushPullOutput_RXDPullUpInput",
    u"IODriverMode_TXDAUXOpenOutput_RXDOpenInput"};
const char16_t* const kAirSerialFecKeys[2] = {u"FECSwitch_OFF", u"FECSwitch_ON"};

namespace {

// An index placed in a bit field; masking keeps a stray index out of its neighbours.
uint8_t Field(int index, int bits, int shift) {
    // With 3 bits and shift 3 the mask is 7: index 3 becomes 0x18, while a stray 9 is reduced to 1
    // and becomes 0x08.
    return static_cast<uint8_t>((static_cast<unsigned>(index) & ((1u << bits) - 1)) << shift);
}

}  // namespace

PageResult BuildAirSerialSettings(const AirSerialValues& v) {
    // The cast keeps the low 16 bits, so a value above the page's limit of 65535 would wrap: 65537
    // becomes 1.
    const auto address = static_cast<uint16_t>(DecimalTextToInt(LimitChars(v.address, 99)));
    ByteVec bytes = {0x1F, 0x28, 0x52, 0x05, 0x00};
    PutBE(bytes, address, 2);
    // Wired speed sits in bits 3 to 5 and air speed in bits 0 to 2; the defaults 3 and 0 give
    // 0x18.
    bytes.push_back(Field(v.ttlSpeed, 3, 3) | Field(v.airSpeed, 3, 0));
    bytes.push_back(static_cast<uint8_t>(v.channel));
    // The fields fill bits 7, 6, 5 to 3, 2 and 1 to 0 without overlap. The defaults set only the
    // I/O drive (0x40) and error correction (0x04), giving 0x44, so the whole default command is
    // 1F 28 52 05 00 00 00 18 50 44.
    bytes.push_back(Field(v.transMode, 1, 7) | Field(v.ioDrive, 1, 6) | Field(v.wakeup, 3, 3) |
                    Field(v.fec, 1, 2) | Field(v.txPower, 2, 0));
    return SendRaw(bytes);
}

const PageDescription<AirSerialValues>& AirSerialPageDescription() {
    using V = AirSerialValues;
    static const PageDescription<V> desc{
        "airserial",
        "wireless serial module: address, speeds, channel and options (one Set)",
        {SetButton<V>(
            "set", "send the module settings",
            {NumberField("address", u"ModuleAddress", "module address", &V::address, {0, 0xFFFF}),
             ChoiceField("ttl-speed", u"TTLSpeed", "wired serial speed", &V::ttlSpeed,
                         EntryNames(kAirSerialTtlSpeeds)),
             ChoiceField("air-speed", u"AIRSpeed", "air data rate", &V::airSpeed,
                         EntryNames(kAirSerialAirSpeeds)),
             ChoiceField("channel", u"CommunicationChannel", "channel 0..255", &V::channel,
                         NumberNames(kAirSerialChannelCount)),
             ChoiceField("trans-mode", u"TransMode", "transmission mode", &V::transMode,
                         {"transparent", "fixed-point"}),
             ChoiceField("io-drive", u"IODriverMode", "I/O drive", &V::ioDrive,
                         {"push-pull", "open-drain"}),
             ChoiceField("wakeup", u"WirelessWakeupTime", "wake-up time", &V::wakeup,
                         EntryNames(kAirSerialWakeupTimes)),
             ChoiceField("fec", u"FECSwitch", "forward error correction", &V::fec, {"off", "on"}),
             ChoiceField("tx-power", u"TXPower", "transmit power", &V::txPower,
                         EntryNames(kAirSerialPowers))},
            BuildAirSerialSettings)}};
    return desc;
}
