/*
 * Reads the text in one pass, closing a part at each dot; octets may be partly filled when it
 * returns false.
 */
#include "velkar/ports/dotted_ipv4.h"

bool ParseStrictDottedIPv4(std::string_view text, uint8_t (&octets)[4]) {
    int part = 0, digits = 0, value = 0;
    // Runs one step past the text so that its end closes the last part.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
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
