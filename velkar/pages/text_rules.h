// How the pages read what the user typed: decimal and hexadecimal numbers, texts in the
// system's narrow code page or UTF-8, and millimetres as printer dots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Leading blanks and one sign, then digits up to the first non-digit; no digits gives 0.
// Numbers beyond 32 bits keep their low 32 bits (callers send low bytes anyway).
int32_t DecimalTextToInt(std::u16string_view text);
int32_t DecimalTextToInt(std::string_view text);

// Leading blanks and an optional 0x/0X, then hex digits up to the first other
// character; none gives 0. Keeps the low 32 bits.
uint32_t HexTextToUInt(std::u16string_view text);

// The low 8 bits of a hexadecimal field (MAC and class bytes).
uint8_t HexTextToByte(std::u16string_view text);

// The first `maxChars` UTF-16 units of a field, as a window text read with that limit
// would give them (a surrogate pair is never split).
std::u16string_view LimitChars(std::u16string_view text, size_t maxChars);

// UTF-8 of `text`, cut after the last whole character that fits in `maxBytes`.
std::string ToUtf8Limited(std::u16string_view text, size_t maxBytes);

// A field read in the system code page with room for `maxBytes` bytes (narrow window
// text limits count bytes): cut after the last whole character that fits.
std::string ToNarrowField(std::u16string_view text, size_t maxBytes);

// Printer dots at 8 dots per millimetre.
constexpr int64_t MmToDots(int64_t mm) { return mm * 8; }
