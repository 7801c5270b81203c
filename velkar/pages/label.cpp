/*
 * Turns the label page's values into printer commands and describes the buttons that send them. A
 * front end stores its texts and list indexes in LabelValues, then the button's entry in the page
 * description calls the matching builder. Mode and calibration are fixed byte strings, while the
 * other builders pass a function byte and its data to LabelCommand, which adds the header, count
 * and check byte. List choices travel as indexes, so the tables here depend on each other's order.
 */
#include "velkar/pages/label.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/config_frame.h"
#include "velkar/pages/text_rules.h"

// The position in this list is the value of cmdSet and also selects the letter in
// BuildLabelCmdSet, so both tables must be reordered together, along with the default index 5.
const char16_t* const kLabelCmdSets[kLabelCmdSetCount] = {u"TSC",     u"EPL", u"CPCL",
                                                          u"ESC/POS", u"ZPL", u"JPL"};
const char16_t* const kLabelOpticalKeys[kLabelOpticalCount] = {u"Gap Recognize",
                                                               u"BlackMarker Recognize"};

namespace {

// 1F 28 4C, count, body, XOR of the body.
PageResult LabelCommand(ByteVec body) {
    ByteVec bytes = {0x1F, 0x28, 0x4C};
    // The count includes the check byte: the body 43 54 gives count 3 and XOR 17, so 1F 28 4C 03
    // 00 43 54 17 is sent.
    PutLE16(bytes, static_cast<uint32_t>(body.size() + 1));
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(XorBytes(body.data(), body.size()));
    return SendRaw(bytes);
}

// The cast keeps the low byte, which carries the sign: -1 mm is -8 dots and goes out as F8. The
// page's range of -16 to 15 mm gives -128 to 120 dots, which just fits a signed byte.
uint8_t PositionDots(const std::u16string& text) {
    return static_cast<uint8_t>(MmToDots(DecimalTextToInt(LimitChars(text, 98))));
}

}  // namespace

PageResult BuildLabelModeOn() { return SendRaw({0x1F, 0x28, 0x4C, 0x01, 0x00, 0x31}); }

PageResult BuildLabelModeOff() { return SendRaw({0x1F, 0x28, 0x4C, 0x01, 0x00, 0x00}); }

PageResult BuildLabelCalibrate() { return SendRaw({0x1F, 0x63}); }

PageResult BuildLabelCmdSet(const LabelValues& v) {
    // Same order as kLabelCmdSets; ESC/POS is sent as N, not as its own initial.
    static const uint8_t kLetters[kLabelCmdSetCount] = {'T', 'E', 'C', 'N', 'Z', 'J'};
    if (v.cmdSet < 0 || v.cmdSet >= kLabelCmdSetCount) return SendJobs({});
    return LabelCommand({0x43, kLetters[v.cmdSet]});
}

PageResult BuildLabelSaveVariable(bool enable) {
    return LabelCommand({0x45, static_cast<uint8_t>(enable ? 1 : 0)});
}

PageResult BuildLabelPositions(const LabelValues& v) {
    // Tear goes before print, the reverse of the order in which the page lists the two fields.
    return LabelCommand({0x53, PositionDots(v.tearPosition), PositionDots(v.printPosition)});
}

// Uses the same function byte 53 as the positions command; the count, 3 here and 4 there, differs
// because only one data byte follows.
PageResult BuildLabelOptical(const LabelValues& v) {
    if (v.optical < 0 || v.optical >= kLabelOpticalCount) return SendJobs({});
    return LabelCommand({0x53, static_cast<uint8_t>(v.optical)});
}

namespace {

// Gives the two fixed mode commands the single bool signature that OnOffButton needs.
PageResult BuildLabelMode(bool on) { return on ? BuildLabelModeOn() : BuildLabelModeOff(); }

}  // namespace

const PageDescription<LabelValues>& LabelPageDescription() {
    using V = LabelValues;
    // A fine adjustment: one signed byte of dots at 8 dots per millimetre.
    constexpr NumberRange kAdjustment{-16, 15, "mm"};
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const PageDescription<V> desc{
        "label",
        "label mode, calibration, command language, positions and sensor",
        {OnOffButton<V>("mode", "label mode on or off", BuildLabelMode),
         PressButton<V>("calibrate", "calibrate the label sensor",
                        [](const V&) { return BuildLabelCalibrate(); }),
         SetButton<V>("cmd-set", "set the command language",
                      {ChoiceField("cmd-set", u"labelCmdSet", "command language", &V::cmdSet,
                                   EntryNames(kLabelCmdSets))},
                      BuildLabelCmdSet),
         OnOffButton<V>("save-variable", "saving variables on or off", BuildLabelSaveVariable),
         SetButton<V>("positions", "set print and tear positions",
                      {NumberField("print-position", u"Print Position Adjustment:",
                                   "print position, mm", &V::printPosition, kAdjustment),
                       NumberField("tear-position", u"Tear Position Adjustment:",
                                   "tear position, mm", &V::tearPosition, kAdjustment)},
                      BuildLabelPositions),
         SetButton<V>("optical", "set the paper sensor",
                      {ChoiceField("optical", u"Optical Function", "what the sensor looks for",
                                   &V::optical, {"gap", "black-mark"})},
                      BuildLabelOptical)}};
    return desc;
}
