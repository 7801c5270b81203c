/*
 * Winsock form of the loopback listener: a background thread accepts connections in turn and
 * collects what each one sent. The socket is bound and listening before the thread starts, so
 * clients need not wait for it. Finish joins the thread and then returns the collected bytes in
 * connection order.
 */
#include <winsock2.h>
#include "velkar/shell/windows_headers_win.h"
#include <ws2tcpip.h>

#include <algorithm>

#include "loopback_listener.h"

namespace {

// Binds *port (0: any free port) on 127.0.0.1 and stores the port it got.
SOCKET BoundSocket(uint16_t* port) {
    WSADATA data;
    // Winsock counts startups, so each BoundSocket call needs one WSACleanup: in the destructor
    // for a listener, in UnusedLoopbackPort for a probe.
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(*port);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    *port = ntohs(a.sin_port);
    return s;
}

}  // namespace

LoopbackListener::LoopbackListener(int connections, size_t closeAfter, uint16_t port)
    : port_(port) {
    SOCKET s = BoundSocket(&port_);
    listen(s, 4);
    listener_ = static_cast<intptr_t>(s);
    thread_ = std::thread([this, connections, closeAfter] { Serve(connections, closeAfter); });
}

LoopbackListener::~LoopbackListener() {
    // Serve uses listener_ until it returns, so the join comes before both the socket's close and
    // the Winsock cleanup.
    if (thread_.joinable()) thread_.join();
    closesocket(static_cast<SOCKET>(listener_));
    WSACleanup();
}

void LoopbackListener::Serve(int connections, size_t closeAfter) {
    for (int i = 0; i < connections; ++i) {
        WSAPOLLFD p = {static_cast<SOCKET>(listener_), POLLRDNORM, 0};
        // A peer that never connects ends the thread after 20 seconds, leaving fewer entries in
        // received_.
        if (WSAPoll(&p, 1, 20000) <= 0) return;
        SOCKET c = accept(static_cast<SOCKET>(listener_), nullptr, nullptr);
        std::vector<uint8_t> bytes;
        char buffer[4096];
        for (;;) {
            size_t want =
                closeAfter > 0 ? std::min(sizeof buffer, closeAfter - bytes.size()) : sizeof buffer;
            int n = recv(c, buffer, static_cast<int>(want), 0);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
            // Leaves whatever else the peer sent unread, which is what turns the close below into
            // a reset for the sender.
            if (closeAfter > 0 && bytes.size() >= closeAfter) break;
        }
        closesocket(c);
        std::lock_guard<std::mutex> hold(lock_);
        received_.push_back(std::move(bytes));
    }
}

std::vector<std::vector<uint8_t>> LoopbackListener::Finish() {
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
}

uint16_t UnusedLoopbackPort() {
    uint16_t port = 0;
    // Closing the socket frees the port at once; only its number is kept.
    closesocket(BoundSocket(&port));
    WSACleanup();
    return port;
}
