/*
 * Reads decimal and hexadecimal numbers from the front of a text, stopping at the first character
 * that does not fit. Nothing is reported as an error, so a caller cannot tell "0" from a text
 * without digits.
 */
#include "velkar/shell/number_text.h"

namespace {

template <typename View>
int32_t DecimalOf(View text) {
    size_t i = 0;
    while (i < text.size() && IsFieldBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t value = 0;  // unsigned: wraps instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    // Negating as unsigned is defined for every value: "-2147483648" comes out as the smallest
    // int32_t.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t DecimalTextToInt(std::u16string_view text) { return DecimalOf(text); }
int32_t DecimalTextToInt(std::string_view text) { return DecimalOf(text); }

uint32_t HexTextToUInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsFieldBlank(text[i])) ++i;
    // The prefix is skipped only when a hex digit follows it; "0xg" reads its 0 and stops at the
    // x.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        i + 2 < text.size() && HexDigitValue(text[i + 2]) >= 0) {
        i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size() && HexDigitValue(text[i]) >= 0; ++i) {
        value = (value << 4) | static_cast<uint32_t>(HexDigitValue(text[i]));
    }
    return value;
}
