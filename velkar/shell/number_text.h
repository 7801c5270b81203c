// Numbers in the texts people type (page fields, port arguments, USB ids): the one reader of a
// hexadecimal digit, and the decimal and hexadecimal rules of the settings pages.
#pragma once
#include <cstdint>
#include <string_view>

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int HexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The blanks a page's number field may start with.
constexpr bool IsFieldBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading blanks and one sign, then digits up to the first non-digit; no digits gives 0.
// Numbers beyond 32 bits keep their low 32 bits (callers send low bytes anyway).
int32_t DecimalTextToInt(std::u16string_view text);
int32_t DecimalTextToInt(std::string_view text);

// Leading blanks and an optional 0x/0X, then hex digits up to the first other
// character; none gives 0. Keeps the low 32 bits.
uint32_t HexTextToUInt(std::u16string_view text);
