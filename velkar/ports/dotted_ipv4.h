// The strict dotted IPv4 form the TCP writer accepts after resolving a host. The
// settings pages read typed addresses by their own, looser rule (ParseDottedIPv4 in
// velkar/pages/dotted_ipv4.h); a resolver's answer that is not exactly digits and dots
// must not reach connect() as some other address.
#pragma once
#include <cstdint>
#include <string_view>

// Exactly four dot-separated parts of 1 to 3 decimal digits, each at most 255.
bool ParseStrictDottedIPv4(std::string_view text, uint8_t (&octets)[4]);
