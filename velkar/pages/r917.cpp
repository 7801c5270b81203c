#include "velkar/pages/r917.h"

namespace {

void PutSwitch(ByteVec& out, const std::array<bool, 8>& boxes) {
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
