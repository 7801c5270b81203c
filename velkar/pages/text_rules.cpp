/*
 * Cuts typed text to a unit or byte limit without splitting a character, and converts it to UTF-8
 * or the system code page. The byte-limited converters stop at the first character that does not
 * fit, so their result is a prefix of the full conversion.
 */
#include "velkar/pages/text_rules.h"

#include "velkar/shell/text_utf.h"
#include "velkar/system/system_codepage.h"

namespace {

// Units of the character starting at `i` (2 for a surrogate pair).
size_t CharUnits(std::u16string_view text, size_t i) {
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
}

}  // namespace

uint8_t HexTextToByte(std::u16string_view text) {
    return static_cast<uint8_t>(HexTextToUInt(text) & 0xFF);
}

std::u16string_view LimitChars(std::u16string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return text;
    size_t n = maxChars;
    // A high surrogate in the last kept place has its other half beyond the cut, so it goes too.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return text.substr(0, n);
}

std::string ToUtf8Limited(std::u16string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t units = CharUnits(text, i);
        std::string one = Utf16ToUtf8(text.substr(i, units));
        // With room for 4 bytes, "aé€" yields 1 + 2 bytes and stops before the 3-byte euro sign.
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
