/*
 * Implements the search socket with BSD sockets, where the library start and stop have nothing to
 * do. The constructor sets the options and binds, Broadcast sends to the limited broadcast
 * address, and Receive reports one datagram with its sender. A socket that could not be opened
 * keeps a negative descriptor, so later calls fail and the destructor closes nothing.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "velkar/jobs/discovery.h"
#include "velkar/jobs/search_socket.h"
#include "velkar/ports/socket_posix.h"

bool StartSearchSockets(int* error) {
    *error = 0;
    return true;
}

void StopSearchSockets() {}

std::vector<std::string> LocalIPv4Addresses() {
    std::vector<std::string> addresses;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (struct ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // An interface may have no address at all, so the null test must precede the family test.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text,
                  sizeof text);
        addresses.push_back(text);
    }
    // The texts were copied into strings, so the system's list can be released here.
    freeifaddrs(list);
    return addresses;
}

SearchSocket::SearchSocket(const std::string& localAddress, uint32_t waitMs) {
    int fd = OpenSocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    socket_ = fd;
    if (fd < 0) return;
    int on = 1, receive = 32768;
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. A limit of 0
    // would mean waiting without end.
    struct timeval limit = {static_cast<time_t>(waitMs / 1000),
                            static_cast<suseconds_t>(waitMs % 1000) * 1000};
    // Without this option the system refuses to send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // Has to be set before bind to have an effect on it.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kSearchLocalPort);
    inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
}

SearchSocket::~SearchSocket() {
    if (socket_ >= 0) close(static_cast<int>(socket_));
}

bool SearchSocket::Broadcast(const uint8_t* bytes, size_t length, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return sendto(static_cast<int>(socket_), bytes, length, 0, reinterpret_cast<sockaddr*>(&to),
                  sizeof to) == static_cast<ssize_t>(length);
}

int SearchSocket::Receive(uint8_t* buffer, size_t capacity, uint8_t (&peer)[6]) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    // On Linux, MSG_TRUNC makes the call return the datagram's real length even when the buffer
    // holds only its beginning.
    ssize_t n = recvfrom(static_cast<int>(socket_), buffer, capacity, MSG_TRUNC,
                         reinterpret_cast<sockaddr*>(&from), &size);
    // Time limit and error both arrive as -1; peer is left untouched.
    if (n <= 0) return static_cast<int>(n);
    // Copied without conversion, so the bytes stay in network order: port 3289 is stored as 0C D9.
    std::memcpy(peer, &from.sin_port, 2);
    std::memcpy(peer + 2, &from.sin_addr, 4);
    // A 300-byte datagram in a 200-byte buffer returns 201, which marks it as too long without
    // suggesting that 300 bytes are readable.
    return n > static_cast<ssize_t>(capacity) ? static_cast<int>(capacity) + 1
                                              : static_cast<int>(n);
}
