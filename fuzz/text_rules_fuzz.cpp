// What the settings pages read from their fields: numbers, hexadecimal bytes, dotted
// addresses and texts cut to a field's size.
//
// Input: one byte giving the field size, then the text as UTF-16LE units (its bytes are
// also read as a narrow text).
#include <cstdlib>
#include <string>
#include <string_view>

#include "velkar/pages/text_rules.h"
#include "velkar/shell/dotted_ipv4.h"
#include "velkar/system/system_codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t limit = data[0];
    const std::string_view narrow(reinterpret_cast<const char*>(data + 1), size - 1);
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    (void)DecimalTextToInt(text);
    (void)DecimalTextToInt(narrow);
    (void)HexTextToUInt(text);
    (void)HexTextToByte(text);
    uint8_t address[4];
    (void)ParseDottedIPv4(text, address);
    if (LimitChars(text, limit).size() > limit) std::abort();
    if (ToUtf8Limited(text, limit).size() > limit) std::abort();
    // Both narrow code pages a page may send in.
    SetSystemCodePage(limit % 2 == 0 ? "WINDOWS-1252" : "GB18030");
    if (ToNarrowField(text, limit).size() > limit) std::abort();
    return 0;
}
