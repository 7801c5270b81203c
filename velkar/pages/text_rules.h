// How the pages read what the user typed: decimal and hexadecimal numbers, texts in the
// system's narrow code page or UTF-8, and millimetres as printer dots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velkar/shell/number_text.h"  // DecimalTextToInt, HexTextToUInt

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
