/*
 * Provides the network search with a UDP broadcast socket whose receives are time-limited, and
 * with the IPv4 addresses of this host. A successful StartSearchSockets must come before any
 * SearchSocket is made, and StopSearchSockets after the last one is gone. LocalIPv4Addresses makes
 * its own start-up and clean-up pair. winsock2.h precedes the Windows headers because windows.h
 * can pull in the older winsock.h, whose declarations clash with it.
 */
#include <winsock2.h>
#include "velkar/shell/windows_headers_win.h"
#include <ws2tcpip.h>

#include "velkar/jobs/discovery.h"
#include "velkar/jobs/search_socket.h"

bool StartSearchSockets(int* error) {
    WSADATA data;
    *error = WSAStartup(MAKEWORD(2, 2), &data);
    return *error == 0;
}

void StopSearchSockets() { WSACleanup(); }

// The addresses the local host name resolves to, as Winsock reports them.
std::vector<std::string> LocalIPv4Addresses() {
    std::vector<std::string> addresses;
    WSADATA data;
    // Winsock counts start-ups, so this pair neither needs nor ends the one made by
    // StartSearchSockets.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return addresses;
    char host[100] = {};
    addrinfo hints = {};
    // Restricting the lookup to IPv4 is what makes the sockaddr_in cast in the loop valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (gethostname(host, sizeof host) == 0 && getaddrinfo(host, nullptr, &hints, &found) == 0) {
        for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text,
                      sizeof text);
            if (std::string(text).rfind("127.", 0) != 0) addresses.push_back(text);
        }
        freeaddrinfo(found);
    }
    WSACleanup();
    return addresses;
}

SearchSocket::SearchSocket(const std::string& localAddress, uint32_t waitMs) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // Stored before the check, so that the destructor sees INVALID_SOCKET and closes nothing.
    socket_ = static_cast<intptr_t>(s);
    if (s == INVALID_SOCKET) return;
    BOOL on = TRUE;
    DWORD limit = waitMs;
    int receive = 32768;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    // Winsock takes this limit as a DWORD of milliseconds; 0 means wait without end.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
    // Must precede bind, which is where address reuse is decided.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receive), sizeof receive);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(kSearchLocalPort);
    inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
}

SearchSocket::~SearchSocket() {
    if (static_cast<SOCKET>(socket_) != INVALID_SOCKET) closesocket(static_cast<SOCKET>(socket_));
}

bool SearchSocket::Broadcast(const uint8_t* bytes, size_t length, uint16_t port) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return sendto(static_cast<SOCKET>(socket_), reinterpret_cast<const char*>(bytes),
                  static_cast<int>(length), 0, reinterpret_cast<sockaddr*>(&to),
                  sizeof to) == static_cast<int>(length);
}

int SearchSocket::Receive(uint8_t* buffer, size_t capacity, uint8_t (&peer)[6]) {
    sockaddr_in from = {};
    int size = sizeof from;
    int n = recvfrom(static_cast<SOCKET>(socket_), reinterpret_cast<char*>(buffer),
                     static_cast<int>(capacity), 0, reinterpret_cast<sockaddr*>(&from), &size);
    // An oversized datagram is not a reply, but it must not end the search either.
    if (n < 0 && WSAGetLastError() == WSAEMSGSIZE) return static_cast<int>(capacity) + 1;
    // On a timeout, another error or an empty datagram, peer is left unwritten.
    if (n <= 0) return n;
    CopyMemory(peer, &from.sin_port, 2);
    CopyMemory(peer + 2, &from.sin_addr, 4);
    return n;
}
