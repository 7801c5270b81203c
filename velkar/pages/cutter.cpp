#include "velkar/pages/cutter.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

PageResult BuildCutterSteps(const CutterValues& v) {
    ByteVec bytes = {0x1F, 0x28, 0x43, 0x09, 0x00};
    for (const std::u16string* field : {&v.returnStep, &v.fullCutStep, &v.halfCutStep}) {
        PutBE(bytes, static_cast<uint32_t>(DecimalTextToInt(LimitChars(*field, 99))) & 0xFFFFFF, 3);
    }
    return SendRaw(bytes);
}
