/*
 * Builds the black-mark commands, one for each button, so pressing one sends its own setting and
 * leaves the others unsent. Distances are typed in millimetres, turned into dots by FieldDots and
 * sent as 16-bit numbers, low byte first. Search distance and width share one layout and differ in
 * the command byte, while the cut and print positions use GS ( F.
 */
#include "velkar/pages/blackmark.h"

#include <iterator>

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

namespace {

// Dots of a millimetre field (at most 98 characters), before cutting to 16 bits.
int64_t FieldDots(const std::u16string& text) {
    return MmToDots(DecimalTextToInt(LimitChars(text, 98)));
}

// Shared by search distance and mark width. At 8 dots per millimetre the default 300 mm is 2400
// dots, 0x0960, sent as 60 09; the default width of 35 mm is 280 dots, sent as 18 01.
PageResult PrivateDistance(uint8_t command, const std::u16string& field) {
    ByteVec bytes = {0x1F, 0x1B, 0x1F, command, 0x04, 0x05, 0x06};
    // The mask keeps the low 16 bits, so 8192 mm, or 65536 dots, would wrap to 0; the page's limit
    // of 8191 mm stays just below that.
    PutLE16(bytes, static_cast<uint32_t>(FieldDots(field) & 0xFFFF));
    return SendRaw(bytes);
}

}  // namespace

PageResult BuildBlackMarkMode(bool on) {
    return SendRaw(
        {0x1F, 0x1B, 0x1F, 0x80, 0x04, 0x05, 0x06, static_cast<uint8_t>(on ? 0x44 : 0x66)});
}

PageResult BuildBlackMarkSearchDistance(const BlackMarkValues& v) {
    return PrivateDistance(0x81, v.searchDistance);
}

PageResult BuildBlackMarkWidth(const BlackMarkValues& v) { return PrivateDistance(0x82, v.width); }

PageResult BuildBlackMarkCutPosition(const BlackMarkValues& v) {
    // The sign is split off because the command carries direction and distance separately: -5 mm
    // is -40 dots, sent as direction 1 and 28 00.
    const int64_t dots = FieldDots(v.cutDistance);
    const bool backward = dots < 0;
    ByteVec bytes = {0x1D, 0x28, 0x46, 0x04, 0x00, 0x02, static_cast<uint8_t>(backward ? 1 : 0)};
    PutLE16(bytes, static_cast<uint32_t>((backward ? -dots : dots) & 0xFFFF));
    return SendRaw(bytes);
}

PageResult BuildBlackMarkPrintPosition(const BlackMarkValues& v) {
    // The direction byte is fixed at 0 here, which fits a page field whose range starts at 0.
    ByteVec bytes = {0x1D, 0x28, 0x46, 0x04, 0x00, 0x01, 0x00};
    PutLE16(bytes, static_cast<uint32_t>(FieldDots(v.printDistance) & 0xFFFF));
    return SendRaw(bytes);
}

PageResult BuildBlackMarkTestPrint() {
    // GS FF comes first to reach the mark, then ESC a 1 centres the line. The line feed has to
    // precede ESC a 0, since alignment changes only at the start of a line; that last reset keeps
    // later printing from staying centred.
    static constexpr uint8_t kBytes[] = {0x1D, 0x0C, 0x1B, 0x61, 0x01, 'H', 'E', 'L',
                                         'L',  'O',  ' ',  'W',  'O',  'R', 'L', 'D',
                                         '!',  0x0A, 0x1B, 0x61, 0x00, 0x0C};
    return SendRaw(ByteVec(std::begin(kBytes), std::end(kBytes)));
}

PageResult BuildBlackMarkTestCut() { return SendRaw({0x1D, 0x56, 0x00}); }

// Millimetres the 16-bit dot count holds at 8 dots per millimetre.
constexpr int64_t kMaxMarkMm = 0xFFFF / 8;

const PageDescription<BlackMarkValues>& BlackMarkPageDescription() {
    using V = BlackMarkValues;
    // Only the cut distance accepts negative input, because only its builder encodes a direction.
    // The two test buttons need no values, so small lambdas drop the argument that a press passes.
    static const PageDescription<V> desc{
        "blackmark",
        "black-mark mode, distances in millimetres, test print and cut",
        {OnOffButton<V>("mode", "black-mark mode on or off", BuildBlackMarkMode),
         SetButton<V>(
             "search-distance", "set the search distance",
             {NumberField("search-distance", u"BlackMarkSearchDistance", "search distance, mm",
                          &V::searchDistance, {0, kMaxMarkMm, "mm"})},
             BuildBlackMarkSearchDistance),
         SetButton<V>("width", "set the mark width",
                      {NumberField("width", u"BlackMarkWidth", "mark width, mm", &V::width,
                                   {0, kMaxMarkMm, "mm"})},
                      BuildBlackMarkWidth),
         SetButton<V>("cut-position", "set the cut position",
                      {NumberField("cut-distance", u"DistanceFromCut",
                                   "feed before cut, mm (negative: backward)", &V::cutDistance,
                                   {-kMaxMarkMm, kMaxMarkMm, "mm"})},
                      BuildBlackMarkCutPosition),
         SetButton<V>("print-position", "set the print position",
                      {NumberField("print-distance", u"DistanceFromPrint", "feed before print, mm",
                                   &V::printDistance, {0, kMaxMarkMm, "mm"})},
                      BuildBlackMarkPrintPosition),
         PressButton<V>("test-print", "feed to the mark and print a test line",
                        [](const V&) { return BuildBlackMarkTestPrint(); }),
         PressButton<V>("test-cut", "cut", [](const V&) { return BuildBlackMarkTestCut(); })}};
    return desc;
}
