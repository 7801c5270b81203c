// Cutter page: the three step counts of the cutter motor.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct CutterValues {
    std::u16string returnStep;
    std::u16string fullCutStep;
    std::u16string halfCutStep;
};

// 1F 28 43 09 00 + three 24-bit big-endian counts (low 24 bits of each number).
PageResult BuildCutterSteps(const CutterValues& v);

// The page described once: its fields and buttons.
const PageDescription<CutterValues>& CutterPageDescription();
