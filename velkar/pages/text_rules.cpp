#include "velkar/pages/text_rules.h"

#include "velkar/pages/system_codepage.h"
#include "velkar/shell/text_utf.h"

namespace {

// Units of the character starting at `i` (2 for a surrogate pair).
size_t CharUnits(std::u16string_view text, size_t i) {
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

template <typename View>
int32_t DecimalOf(View text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t value = 0;  // unsigned: wraps instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t DecimalTextToInt(std::u16string_view text) { return DecimalOf(text); }
int32_t DecimalTextToInt(std::string_view text) { return DecimalOf(text); }

uint32_t HexTextToUInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        i + 2 < text.size() && HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        value = (value << 4) | static_cast<uint32_t>(HexDigit(text[i]));
    }
    return value;
}

uint8_t HexTextToByte(std::u16string_view text) {
    return static_cast<uint8_t>(HexTextToUInt(text) & 0xFF);
}

std::u16string_view LimitChars(std::u16string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return text;
    size_t n = maxChars;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return text.substr(0, n);
}

std::string ToUtf8Limited(std::u16string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t units = CharUnits(text, i);
        std::string one = Utf16ToUtf8(text.substr(i, units));
        if (out.size() + one.size() > maxBytes) break;
        out += one;
        i += units;
    }
    return out;
}

std::string ToNarrowField(std::u16string_view text, size_t maxBytes) {
    std::string whole = ToSystemCodePage(text);
    if (whole.size() <= maxBytes) return whole;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t units = CharUnits(text, i);
        std::string one = ToSystemCodePage(text.substr(i, units));
        if (out.size() + one.size() > maxBytes) break;
        out += one;
        i += units;
    }
    return out;
}
