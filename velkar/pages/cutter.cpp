/*
 * Packs the cutter motor's three step counts into one raw command and describes the page whose
 * single button sends it.
 */
#include "velkar/pages/cutter.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

PageResult BuildCutterSteps(const CutterValues& v) {
    ByteVec bytes = {0x1F, 0x28, 0x43, 0x09, 0x00};
    for (const std::u16string* field : {&v.returnStep, &v.fullCutStep, &v.halfCutStep}) {
        // The mask keeps the low 24 bits, so 1000 goes as 00 03 E8. Three counts of three bytes
        // make up the 09 in the header, and their order in the list is their order in the command.
        PutBE(bytes, static_cast<uint32_t>(DecimalTextToInt(LimitChars(*field, 99))) & 0xFFFFFF, 3);
    }
    return SendRaw(bytes);
}

const PageDescription<CutterValues>& CutterPageDescription() {
    using V = CutterValues;
    constexpr NumberRange kSteps{0, 0xFFFFFF};  // 24 bits each
    static const PageDescription<V> desc{
        "cutter",
        "step counts of the cutter motor (one Set)",
        {SetButton<V>(
            "set", "send the three step counts",
            {NumberField("return-step", u"cutterReturnStep", "return step", &V::returnStep, kSteps),
             NumberField("full-cut-step", u"cutterFullCutStep", "full-cut step", &V::fullCutStep,
                         kSteps),
             NumberField("half-cut-step", u"cutterHalfCutStep", "half-cut step", &V::halfCutStep,
                         kSteps)},
            BuildCutterSteps)}};
    return desc;
}
