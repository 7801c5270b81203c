// Black-mark page: mode on/off, search distance and mark width, feed before cut and
// before print, and test print / test cut. Distances are millimetres sent as dots.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct BlackMarkValues {
    std::u16string searchDistance = u"300";
    std::u16string width = u"35";
    std::u16string cutDistance = u"0";  // may be negative: moves the cut backward
    std::u16string printDistance = u"0";
};

// 1F 1B 1F 80 04 05 06 then 44 (on) or 66 (off).
PageResult BuildBlackMarkMode(bool on);
// 1F 1B 1F 81 04 05 06 nL nH.
PageResult BuildBlackMarkSearchDistance(const BlackMarkValues& v);
// 1F 1B 1F 82 04 05 06 nL nH.
PageResult BuildBlackMarkWidth(const BlackMarkValues& v);
// GS ( F a=2: forward (m=0) or backward (m=1) by |dots|.
PageResult BuildBlackMarkCutPosition(const BlackMarkValues& v);
// GS ( F a=1, m=0.
PageResult BuildBlackMarkPrintPosition(const BlackMarkValues& v);
// Feed to the next mark and print a centred "HELLO WORLD!".
PageResult BuildBlackMarkTestPrint();
// GS V 0.
PageResult BuildBlackMarkTestCut();

// The page described once: its fields and buttons.
const PageDescription<BlackMarkValues>& BlackMarkPageDescription();
