// Dotted IPv4 texts, read by two rules. The settings pages read the addresses a person types
// as every number field of the pages reads (leading digits, blanks and a sign allowed), so
// "1a.2.3.4" sends 1.2.3.4. The TCP writer reads a resolver's answer strictly: anything but
// digits and dots means the text is no address and must not reach connect() as some other one.
#pragma once
#include <cstdint>
#include <string_view>

// The pages' rule: four bytes in text order; false for anything but four parts of 1 to 3
// characters, each reading (by the decimal rule) as 0..255.
bool ParseDottedIPv4(std::u16string_view text, uint8_t out[4]);

// The writer's rule: exactly four dot-separated parts of 1 to 3 decimal digits, each at most 255.
bool ParseStrictDottedIPv4(std::string_view text, uint8_t (&octets)[4]);
