// Searching the local network for printers by UDP broadcast.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/status/receiver.h"

constexpr uint16_t kSearchPrinterPort = 3289;
constexpr uint16_t kSearchLocalPort = 65520;
constexpr size_t kSearchRequestSize = 148;
constexpr size_t kSearchReplySize = 147;

// The request datagram broadcast on every interface.
const std::array<uint8_t, kSearchRequestSize>& SearchRequest();
// A reply is exactly 147 bytes and starts with the reply magic.
bool IsValidSearchReply(const uint8_t* bytes, size_t length);

// The local IPv4 addresses as dotted texts, cut to what fits into the 200-byte address list.
std::vector<std::string> ListLocalIPv4();
// Keeps the addresses that fit, each with its terminating zero, into `capacity` bytes.
std::vector<std::string> FitAddressList(const std::vector<std::string>& addresses, size_t capacity);

// Broadcasts from every local address and delivers each valid reply to window at once,
// then one SEARCH_FINISHED record (or only SEARCH_STARTUP_FAILED).
void RunNetworkSearch(Receiver window, uint32_t code, int32_t kind);

// What a search did besides its replies: on how many local addresses it tried, and on how many
// of them the broadcast went out.
struct SearchSummary {
    size_t addresses = 0;
    size_t broadcasts = 0;
};
// RunNetworkSearch waiting up to waitMs for each answer.
SearchSummary SearchNetwork(Receiver window, uint32_t waitMs);
