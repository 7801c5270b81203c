// R917 page: two eight-way DIP switches written to memory switches 9 and 10 (GS ( E 3).
#pragma once
#include <array>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct R917Values {
    // Index 0 is box "1". Boxes 2 and 3 of the first switch are always on.
    std::array<bool, 8> dip1 = {false, true, true, true, false, true, true, true};
    std::array<bool, 8> dip2 = {};
};

// 1D 28 45 13 00 03 09, "0"/"1" for boxes 8..1, 0A, "0"/"1" for boxes 8..1.
PageResult BuildR917Switches(const R917Values& v);

// The page described once: its fields and buttons.
const PageDescription<R917Values>& R917PageDescription();
