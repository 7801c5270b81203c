/*
 * Accepts loopback connections on a background thread and stores the bytes of each one. The
 * constructor binds and listens before it starts the thread, so a client can connect as soon as
 * construction returns. Finish joins the thread before it copies the results, and the destructor
 * joins it too if Finish was not called.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "loopback_listener.h"

namespace {

// Binds *port (0: any free port) on 127.0.0.1 and stores the port it got.
int BoundSocket(uint16_t* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(*port);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    // With port 0 the system picks the number at bind, so it has to be read back from the socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    *port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

LoopbackListener::LoopbackListener(int connections, size_t closeAfter, uint16_t port)
    : port_(port) {
    int fd = BoundSocket(&port_);
    listen(fd, 4);
    listener_ = fd;
    thread_ = std::thread([this, connections, closeAfter] { Serve(connections, closeAfter); });
}

LoopbackListener::~LoopbackListener() {
    // The thread still polls and accepts on listener_, so it must end before the descriptor is
    // closed.
    if (thread_.joinable()) thread_.join();
    close(static_cast<int>(listener_));
}

void LoopbackListener::Serve(int connections, size_t closeAfter) {
    for (int i = 0; i < connections; ++i) {
        struct pollfd p = {static_cast<int>(listener_), POLLIN, 0};
        // Gives up after 20 seconds without a connection, so Finish returns fewer entries instead
        // of hanging.
        if (poll(&p, 1, 20000) <= 0) return;
        int c = accept(static_cast<int>(listener_), nullptr, nullptr);
        std::vector<uint8_t> bytes;
        uint8_t buffer[4096];
        for (;;) {
            // Never reads past closeAfter: with 5000, the first read asks for 4096 bytes and the
            // next for at most 904.
            size_t want =
                closeAfter > 0 ? std::min(sizeof buffer, closeAfter - bytes.size()) : sizeof buffer;
            ssize_t n = recv(c, buffer, want, 0);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
            if (closeAfter > 0 && bytes.size() >= closeAfter) break;
        }
        close(c);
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
    close(BoundSocket(&port));
    return port;
}
