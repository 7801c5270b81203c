/*
 * Turns two sets of eight check boxes into one command of digit characters, sent raw without the
 * configuration frame. The page description binds both fields to a single button, so one press
 * writes both switches.
 */
#include "velkar/pages/r917.h"

namespace {

void PutSwitch(ByteVec& out, const std::array<bool, 8>& boxes) {
    // Box 8 goes out first, so the default first switch is sent as the text 11101110.
    for (int box = 7; box >= 0; --box) out.push_back(boxes[box] ? '1' : '0');
}

}  // namespace

PageResult BuildR917Switches(const R917Values& v) {
    std::array<bool, 8> dip1 = v.dip1;
    dip1[1] = dip1[2] = true;  // fixed on in the hardware; the page cannot clear them
    ByteVec bytes = {0x1D, 0x28, 0x45, 0x13, 0x00, 0x03, 0x09};
    PutSwitch(bytes, dip1);
    bytes.push_back(0x0A);
    PutSwitch(bytes, v.dip2);
    return SendRaw(bytes);
}

const PageDescription<R917Values>& R917PageDescription() {
    using V = R917Values;
    static const PageDescription<V> desc{
        "r917",
        "the two DIP switches of the R917 (one Set)",
        {SetButton<V>(
            "set", "send both switches",
            {SwitchesField("dip1", nullptr, "switch 1, boxes 1 to 8 as 0 or 1 (2 and 3 stay on)",
                           &V::dip1),
             SwitchesField("dip2", nullptr, "switch 2, boxes 1 to 8 as 0 or 1", &V::dip2)},
            BuildR917Switches)}};
    return desc;
}
