/*
 * Splits dotted text into four bytes under a tolerant and a strict rule. The tolerant parser
 * passes each part to TakeIpPart, which reads it with DecimalTextToInt; the strict one reads the
 * digits itself in a single pass. Either may have written some output bytes before it returns
 * false.
 */
#include "velkar/shell/dotted_ipv4.h"

#include <string>

#include "velkar/shell/number_text.h"

namespace {

constexpr size_t kIpWorkingCopy = 259;

// Stores one dotted part; false when the part breaks the address rules.
bool TakeIpPart(std::u16string_view part, uint8_t out[4], int& stored) {
    if (part.empty() || part.size() > 3) return false;
    const int32_t value = DecimalTextToInt(part);
    if (value < 0 || value > 255) return false;
    if (stored == 4) return false;
    out[stored++] = static_cast<uint8_t>(value);
    return true;
}

}  // namespace

bool ParseDottedIPv4(std::u16string_view text, uint8_t out[4]) {
    if (text.size() + 1 > kIpWorkingCopy) return false;
    std::u16string copy(text);
    // The added dot closes the last part, so the loop needs no case for the end; "1.2.3.4." then
    // yields an empty fifth part and fails.
    copy.push_back(u'.');
    int stored = 0;
    size_t start = 0;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (copy[i] != u'.') continue;
        if (!TakeIpPart(std::u16string_view(copy).substr(start, i - start), out, stored)) {
            return false;
        }
        start = i + 1;
    }
    return stored == 4;
}

bool ParseStrictDottedIPv4(std::string_view text, uint8_t (&octets)[4]) {
    int part = 0, digits = 0, value = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            // The part count is tested before the store, so a fifth part never writes past octets.
            if (digits == 0 || value > 255 || part > 3) return false;
            octets[part++] = static_cast<uint8_t>(value);
            digits = 0;
            value = 0;
        } else if (text[i] >= '0' && text[i] <= '9' && digits < 3) {
            value = value * 10 + (text[i] - '0');
            ++digits;
        } else {
            return false;
        }
    }
    return part == 4;
}
