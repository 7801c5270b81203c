// The hardware address of the PC's first network adapter, for the Flash page's identifier.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

using MacAddress = std::array<uint8_t, 6>;

// Windows asks NetBIOS for the first listed adapter's status; elsewhere the first
// interface that is not loopback and has a six-byte, non-zero hardware address is taken,
// one that is up before one that is down.
// None when no such adapter exists.
std::optional<MacAddress> FirstAdapterMacAddress();
