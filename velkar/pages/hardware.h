// Hardware page: fourteen options sent together in the 1F 53 block with a mask of the
// options the printer is to apply.
#pragma once
#include <array>
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

// Mask bit of each option's check box.
enum HardwareOption : int {
    kHwBluetooth = 0,
    kHwCutter = 1,
    kHwMaxHeatDot = 2,
    kHwHeatOnTime = 3,
    kHwHeatOffTime = 4,
    kHwPaperSensor = 5,
    kHwUsbFunction = 6,
    kHwCutBeep = 7,
    kHwPrintSpeed = 8,
    kHwPrintMode = 9,
    kHwCutMode = 10,
    kHwCoverLock = 11,
    kHwFontEnlargement = 12,
    kHwMotorStep = 13,
    kHwOptionCount = 14,
};

constexpr int kPrintSpeedCount = 7;
extern const int kPrintSpeeds[kPrintSpeedCount];  // 300 ... 120, list order

struct HardwareValues {
    std::array<bool, kHwOptionCount> checked{};  // indexed by mask bit
    int bluetooth = 0;
    int cutter = 0;
    int paperSensor = 0;
    std::u16string maxHeatDot = u"80";
    std::u16string heatOnTime = u"1100";
    std::u16string heatOffTime = u"100";
    int usbFunction = 0;
    std::u16string beepCount = u"3";
    std::u16string beepOnMs = u"1000";
    std::u16string beepOffMs = u"500";
    std::u16string printSpeed = u"300";  // text of the combo box; the user may type
    int printMode = 0;
    int cutMode = 0;  // Full+Half, Half, Full, Reverse
    int coverLock = 0;
    int fontEnlargement = 0;
    int motorStep = 0;
};

// The 31-byte block (big-endian numbers, own check byte), sent raw.
PageResult BuildHardwareBlock(const HardwareValues& v);

// The page described once: giving a field checks its option's box.
const PageDescription<HardwareValues>& HardwarePageDescription();
