// Label page: label mode, calibration, command language, saved variables, print and tear
// position adjustment and the paper sensor, one short command per button.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

constexpr int kLabelCmdSetCount = 6;
extern const char16_t* const kLabelCmdSets[kLabelCmdSetCount];
constexpr int kLabelOpticalCount = 2;
extern const char16_t* const kLabelOpticalKeys[kLabelOpticalCount];

struct LabelValues {
    int cmdSet = 5;                       // "JPL"
    int optical = 0;                      // gap recognition
    std::u16string printPosition = u"0";  // millimetres
    std::u16string tearPosition = u"0";   // millimetres
};

// 1F 28 4C 01 00 31 / 00 (these two carry no check byte).
PageResult BuildLabelModeOn();
PageResult BuildLabelModeOff();
// 1F 63, unframed.
PageResult BuildLabelCalibrate();
// 1F 28 4C 03 00 43 letter XOR; nothing is sent for an index outside the list.
PageResult BuildLabelCmdSet(const LabelValues& v);
// 1F 28 4C 03 00 45 01|00 XOR.
PageResult BuildLabelSaveVariable(bool enable);
// 1F 28 4C 04 00 53 tear print XOR, both in dots (low 8 bits).
PageResult BuildLabelPositions(const LabelValues& v);
// 1F 28 4C 03 00 53 index XOR; nothing is sent for an index outside the list.
PageResult BuildLabelOptical(const LabelValues& v);

// The page described once: its fields and buttons.
const PageDescription<LabelValues>& LabelPageDescription();
