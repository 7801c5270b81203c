#include "velkar/pages/hardware.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/config_frame.h"
#include "velkar/pages/list_index.h"
#include "velkar/pages/text_rules.h"

const int kPrintSpeeds[kPrintSpeedCount] = {300, 250, 220, 200, 180, 150, 120};

namespace {

constexpr uint8_t kCutModeBytes[4] = {0x00, 0x68, 0x66, 0x72};

uint32_t Number(const std::u16string& text) {
    return static_cast<uint32_t>(DecimalTextToInt(LimitChars(text, 98)));
}

uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

// A listed speed is sent as its index, any other number as its low byte.
uint8_t SpeedByte(const std::u16string& text) {
    const int32_t speed = static_cast<int32_t>(Number(text));
    for (int i = 0; i < kPrintSpeedCount; ++i) {
        if (speed == kPrintSpeeds[i]) return Byte(i);
    }
    return Byte(speed);
}

uint32_t BeepWord(const HardwareValues& v) {
    return ((Number(v.beepCount) & 0x7F) << 25) | ((Number(v.beepOnMs) & 0xFFF) << 12) |
           (Number(v.beepOffMs) & 0xFFF);
}

}  // namespace

PageResult BuildHardwareBlock(const HardwareValues& v) {
    uint32_t mask = 0;
    for (int bit = 0; bit < kHwOptionCount; ++bit) {
        if (v.checked[bit]) mask |= 1u << bit;
    }
    ByteVec block = {0x1F, 0x53};
    PutBE(block, mask, 4);
    PutBE(block, 0, 4);
    block.push_back(0x13);
    block.push_back(Byte(v.bluetooth));
    block.push_back(Byte(v.cutter));
    block.push_back(Byte(static_cast<int32_t>(Number(v.maxHeatDot)) / 8));
    PutBE(block, Number(v.heatOnTime) & 0xFFFF, 2);
    PutBE(block, Number(v.heatOffTime) & 0xFFFF, 2);
    block.push_back(Byte(v.paperSensor));
    block.push_back(Byte(v.usbFunction));
    PutBE(block, BeepWord(v), 4);
    block.push_back(SpeedByte(v.printSpeed));
    block.push_back(Byte(v.printMode));
    block.push_back(kCutModeBytes[ListIndex(v.cutMode, 4, 0)]);
    block.push_back(Byte(v.coverLock));
    block.push_back(Byte(v.fontEnlargement));
    block.push_back(Byte(v.motorStep));
    block.push_back(XorBytes(block.data() + 11, 19));
    return SendRaw(block);
}
