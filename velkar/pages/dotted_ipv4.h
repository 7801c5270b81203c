// The dotted IPv4 rule of the settings pages, for the addresses a person types into a
// page. Each part reads as every number field of the pages does (leading digits, blanks
// and a sign allowed), so "1a.2.3.4" sends 1.2.3.4. velkar/ports/dotted_ipv4.h holds a
// second, strict parser for the TCP writer: it reads a resolver's answer, where anything
// but digits and dots means the text is no address, and it works on UTF-8, not UTF-16.
#pragma once
#include <cstdint>
#include <string_view>

// Four bytes in text order; false for anything but four parts of 1 to 3 characters,
// each reading (by the decimal rule) as 0..255.
bool ParseDottedIPv4(std::u16string_view text, uint8_t out[4]);
