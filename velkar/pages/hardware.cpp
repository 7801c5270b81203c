/*
 * Builds one raw command that holds all the hardware options, with a mask telling which of them
 * are to be applied. In the page description each field is wrapped by Checks, so that taking a
 * value also marks its option in HardwareValues::checked. BuildHardwareBlock then turns those
 * marks into mask bits and writes every option's value, marked or not, at a fixed position. The
 * order of the HardwareOption values therefore decides the mask bits, and the order of the pushes
 * decides the byte layout.
 */
#include "velkar/pages/hardware.h"

#include <iterator>

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/config_frame.h"
#include "velkar/pages/list_index.h"
#include "velkar/pages/text_rules.h"

// The index of a speed is the byte sent for it, so inserting or reordering entries changes what
// existing choices send.
const int kPrintSpeeds[kPrintSpeedCount] = {300, 250, 220, 200, 180, 150, 120};

namespace {

// Indexed by HardwareValues::cutMode, in the order of the cut mode names in the page description.
constexpr uint8_t kCutModeBytes[4] = {0x00, 0x68, 0x66, 0x72};

// A negative number wraps to its 32-bit pattern, which the callers then mask or cast down to the
// width of their field.
uint32_t Number(const std::u16string& text) {
    return static_cast<uint32_t>(DecimalTextToInt(LimitChars(text, 98)));
}

uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// A listed speed is sent as its index, any other number as its low byte.
uint8_t SpeedByte(const std::u16string& text) {
    // Speed 200 is entry 3 and goes as 03, while the unlisted 100 goes as 64 hex. An unlisted
    // number from 0 to 6 gives the same byte as the listed speed at that index.
    const int32_t speed = static_cast<int32_t>(Number(text));
    for (int i = 0; i < kPrintSpeedCount; ++i) {
        if (speed == kPrintSpeeds[i]) return Byte(i);
    }
    return Byte(speed);
}

// The count sits in bits 25 to 31, the on time in bits 12 to 23 and the off time in bits 0 to 11;
// bit 24 stays 0. Two beeps of 100 ms on and 50 ms off give 0x04064032. The masks stop an
// oversized number from spilling into its neighbour, so a count of 128 becomes 0.
uint32_t BeepWord(const HardwareValues& v) {
    return ((Number(v.beepCount) & 0x7F) << 25) | ((Number(v.beepOnMs) & 0xFFF) << 12) |
           (Number(v.beepOffMs) & 0xFFF);
}

}  // namespace

PageResult BuildHardwareBlock(const HardwareValues& v) {
    uint32_t mask = 0;
    for (int bit = 0; bit < kHwOptionCount; ++bit) {
        // The bit number is the option's own index in checked; options 0 and 2 alone give a mask
        // of 5, sent as 00 00 00 05.
        if (v.checked[bit]) mask |= 1u << bit;
    }
    ByteVec block = {0x1F, 0x53};
    PutBE(block, mask, 4);
    PutBE(block, 0, 4);
    // 13 hex is 19, the number of option bytes that follow before the check byte. An option added
    // or widened below changes this count and the one given to XorBytes.
    block.push_back(0x13);
    block.push_back(Byte(v.bluetooth));
    block.push_back(Byte(v.cutter));
    // The division drops the remainder: 576 and 580 both go as 72. The page's upper limit, 2047,
    // gives 255, the most one byte holds.
    block.push_back(Byte(static_cast<int32_t>(Number(v.maxHeatDot)) / 8));
    PutBE(block, Number(v.heatOnTime) & 0xFFFF, 2);
    PutBE(block, Number(v.heatOffTime) & 0xFFFF, 2);
    block.push_back(Byte(v.paperSensor));
    block.push_back(Byte(v.usbFunction));
    PutBE(block, BeepWord(v), 4);
    block.push_back(SpeedByte(v.printSpeed));
    block.push_back(Byte(v.printMode));
    // An index outside the table falls back to entry 0 instead of reading beyond the four bytes.
    block.push_back(kCutModeBytes[ListIndex(v.cutMode, 4, 0)]);
    block.push_back(Byte(v.coverLock));
    block.push_back(Byte(v.fontEnlargement));
    block.push_back(Byte(v.motorStep));
    // The options start at index 11, after the two command bytes, the mask, four zero bytes and
    // the count, none of which enter the check. The result lands at index 30 and ends a 31-byte
    // command.
    block.push_back(XorBytes(block.data() + 11, 19));
    return SendRaw(block);
}

namespace {

using HwField = FieldDescription<HardwareValues>;

// The page sends only the options whose boxes are checked: giving a field checks its box.
HwField Checks(HardwareOption option, HwField field) {
    // The original take is copied into the new function, which replaces it in the same field and
    // must still be able to call it after this call has returned.
    auto take = field.take;
    field.take = [option, take](HardwareValues& v, std::string_view text) {
        const FieldFault fault = take(v, text);
        // A text that take rejects does not mark the option, so a faulty value alone never causes
        // it to be applied.
        if (fault == FieldFault::None) v.checked[option] = true;
        return fault;
    };
    field.sendsOption = true;
    return field;
}

// Reads the same table as SpeedByte, so the speeds handed to the page's field cannot drift from
// those sent by index.
std::vector<int64_t> ListedSpeeds() { return {std::begin(kPrintSpeeds), std::end(kPrintSpeeds)}; }

}  // namespace

const PageDescription<HardwareValues>& HardwarePageDescription() {
    using V = HardwareValues;
    // The three beep fields share kHwCutBeep because they travel in one word: giving any one of
    // them applies all three, the others with whatever values they hold. The number ranges match
    // the widths BuildHardwareBlock packs, so a value within its range loses no high bits.
    static const PageDescription<V> desc{
        "hardware",
        "hardware options; only the options given are sent to be applied",
        {SetButton<V>(
            "set", "send the given options",
            {Checks(kHwBluetooth,
                    ChoiceField("bluetooth", u"BluetoothFunction", "Bluetooth modules",
                                &V::bluetooth, {"both", "bt4-only", "bt2-only", "off"})),
             Checks(kHwCutter, ChoiceField("cutter", u"CutterFunction", "cutter", &V::cutter,
                                           {"enable", "disable", "cut-on-cover-closed"})),
             // Sent in units of 8 dots, one byte.
             Checks(kHwMaxHeatDot, NumberField("max-heat-dot", u"MaxHeatDot", "maximum heated dots",
                                               &V::maxHeatDot, {0, 255 * 8 + 7})),
             Checks(kHwHeatOnTime, NumberField("heat-on-time", u"HeatOnTime", "heating time",
                                               &V::heatOnTime, {0, 0xFFFF})),
             Checks(kHwHeatOffTime, NumberField("heat-off-time", u"HeatOffTime", "heating interval",
                                                &V::heatOffTime, {0, 0xFFFF})),
             Checks(kHwPaperSensor,
                    ChoiceField("paper-sensor", u"PaperEndingFunction", "paper-near-end sensors",
                                &V::paperSensor, {"off", "sensor1", "sensor2", "both"})),
             Checks(kHwUsbFunction, ChoiceField("usb-function", u"USBFunction", "USB function",
                                                &V::usbFunction, {"printer", "serial", "rndis"})),
             // The beep word: 7 bits of count, 12 bits each of on and off time.
             Checks(kHwCutBeep, NumberField("beep-count", u"BeepTimes", "beeps after a cut",
                                            &V::beepCount, {0, 0x7F})),
             Checks(kHwCutBeep, NumberField("beep-on-ms", u"BeepOn", "beep on time, ms",
                                            &V::beepOnMs, {0, 0xFFF, "ms"})),
             Checks(kHwCutBeep, NumberField("beep-off-ms", u"BeepOff", "beep off time, ms",
                                            &V::beepOffMs, {0, 0xFFF, "ms"})),
             // A listed speed goes as its place in the list, another number as one byte.
             Checks(kHwPrintSpeed,
                    NumberField("print-speed", u"SetPrintSpeed",
                                "print speed: 300, 250, 220, 200, 180, 150, 120 or another number",
                                &V::printSpeed, {0, 0xFF}, ListedSpeeds())),
             Checks(kHwPrintMode, ChoiceField("print-mode", u"SetPrintMode", "print mode",
                                              &V::printMode, NumberNames(3))),
             Checks(kHwCutMode, ChoiceField("cut-mode", u"SetCutMode", "cut mode", &V::cutMode,
                                            {"full-and-half", "half", "full", "reverse"})),
             Checks(kHwCoverLock, ChoiceField("cover-lock", u"HWCoverLockMode", "cover lock",
                                              &V::coverLock, {"cover-lock", "drawer"})),
             Checks(kHwFontEnlargement,
                    ChoiceField("font-enlargement", u"HWFontMaxEnlargement",
                                "largest font enlargement", &V::fontEnlargement, {"2", "8"})),
             Checks(kHwMotorStep,
                    ChoiceField("motor-step", u"HWMotorStepDetection", "motor step detection",
                                &V::motorStep, {"off", "on"}))},
            BuildHardwareBlock)}};
    return desc;
}
