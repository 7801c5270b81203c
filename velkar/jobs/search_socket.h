// The platform half of the printer search: socket library, local addresses, one UDP socket.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Starts the socket library; false with its error code.
bool StartSearchSockets(int* error);
void StopSearchSockets();

// Every local IPv4 address, dotted, in the system's order (loopback left out).
std::vector<std::string> LocalIPv4Addresses();

// How long the search waits for each answer.
constexpr uint32_t kSearchWaitMs = 1000;

class SearchSocket {
public:
    // A broadcast UDP socket bound to localAddress:65520 (a failing bind is ignored) with a
    // receive limit of waitMs.
    explicit SearchSocket(const std::string& localAddress, uint32_t waitMs = kSearchWaitMs);
    ~SearchSocket();
    SearchSocket(const SearchSocket&) = delete;
    SearchSocket& operator=(const SearchSocket&) = delete;

    bool Broadcast(const uint8_t* bytes, size_t length, uint16_t port);
    // One datagram into buffer: its length (a datagram larger than the buffer counts as
    // capacity + 1), or 0 or less at the time limit or on error. peer gets the sender's port
    // and IPv4 address in network order.
    int Receive(uint8_t* buffer, size_t capacity, uint8_t (&peer)[6]);

private:
    intptr_t socket_;
};
