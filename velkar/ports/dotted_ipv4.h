// The strict dotted IPv4 form the TCP writer accepts after resolving a host.
#pragma once
#include <cstdint>
#include <string_view>

// Exactly four dot-separated parts of 1 to 3 decimal digits, each at most 255.
bool ParseStrictDottedIPv4(std::string_view text, uint8_t (&octets)[4]);
