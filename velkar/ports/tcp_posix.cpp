// TCP client for network printers: non-blocking connect within a limit, 1024-byte sends.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/ports/socket_posix.h"
#include "velkar/ports/write_progress.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/dotted_ipv4.h"
#include "velkar/shell/text_utf.h"

namespace {

// Owns the connected descriptor and closes it in the destructor. The socket stays non-blocking
// after the connect, so Write does its waiting in poll, and send takes just what fits.
class TcpPortPosix final : public PortIo {
public:
    explicit TcpPortPosix(int fd) : fd_(fd) {}
    ~TcpPortPosix() override {
        // After a failed write the peer takes nothing more: lingering on what is left would
        // only keep the caller waiting, so the connection is reset instead.
        if (failed_) {
            // Linger switched on with 0 seconds makes close drop unsent data and reset the
            // connection. It has to be set before the close and replaces the 10 seconds from
            // SetStreamOptions.
            struct linger reset = {1, 0};
            setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
    }

    // Waits up to timeoutMs for room, then sends once; -1 when the socket took nothing.
    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        struct timeval limit = {static_cast<time_t>(timeoutMs / 1000), 0};
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        struct pollfd p = {fd_, POLLOUT, 0};
        int ready;
        do {
            // A signal can end poll early with EINTR; the wait then starts again instead of
            // marking the port as failed.
            ready = poll(&p, 1, static_cast<int>(timeoutMs));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            // A time-out is a result of 0 and sets no errno, so the code is supplied here.
            error_ = ready == 0 ? ETIMEDOUT : errno;
            failed_ = true;
            return -1;
        }
        ssize_t sent = send(fd_, bytes, length, kSendWithoutSignal);
        if (sent >= 0) {
            CountPortBytes(static_cast<uint32_t>(sent));
            // This can be less than length: with room for 400 of 1024 bytes it returns 400, and
            // the other 624 are left to the caller.
            return static_cast<int32_t>(sent);
        }
        error_ = errno;
        failed_ = true;
        return -1;
    }
    int LastError() const override { return error_; }

private:
    int fd_;
    int error_ = 0;
    // Set by a failed Write and not cleared by a later success, so the destructor still resets the
    // connection.
    bool failed_ = false;
};

// First IPv4 address of the name, as dotted text; empty when nothing resolves.
std::string ResolveIPv4(const std::string& host) {
    struct addrinfo hints {};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text,
              sizeof text);
    freeaddrinfo(found);
    return text;
}

// Starts the connection and waits for it; a refused or unfinished connection is a failure.
bool ConnectWithin(int fd, const sockaddr_in& to, int limitMs) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
    if (errno != EINPROGRESS) return false;
    struct pollfd p = {fd, POLLOUT, 0};
    const int ready = poll(&p, 1, limitMs);
    if (ready <= 0) {
        if (ready == 0) errno = ETIMEDOUT;
        return false;
    }
    // poll reports a refused connection as ready too, so readiness alone proves nothing; SO_ERROR
    // holds the outcome, with 0 for success.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
    // Hands the outcome to ConnectTcp, which reads errno after a false result.
    errno = error;
    return error == 0;
}

// The results are not checked, so an option the system refuses does not cost the connection. The
// 3-second send limit holds until Write sets its own.
void SetStreamOptions(int fd) {
    int zero = 0, receive = 16384, on = 1;
    struct timeval limit = {3, 0};
    struct linger linger = {1, 10};
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &zero, sizeof zero);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &linger, sizeof linger);
}

}  // namespace

std::unique_ptr<PortIo> ConnectTcp(const std::u16string& hostAddress, int32_t tcpPort,
                                   uint32_t limitMs) {
    std::string dotted = ResolveIPv4(Utf16ToUtf8(hostAddress));
    uint8_t octets[4];
    if (dotted.empty() || !ParseStrictDottedIPv4(dotted, octets)) {
        DebugLog("TCP resolve failed for host");
        NotePortFailure(PortStep::Resolve, 0);
        return nullptr;
    }
    int fd = OpenSocket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        NotePortFailure(PortStep::Connect, errno);
        return nullptr;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(tcpPort));
    for (int i = 0; i < 4; ++i) reinterpret_cast<uint8_t*>(&to.sin_addr)[i] = octets[i];
    // Must come before connect, which could otherwise block for longer than limitMs. The present
    // flags are read first so that they survive.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (!ConnectWithin(fd, to, static_cast<int>(limitMs))) {
        // Saved at once, because the logging and the close may change errno.
        const int error = errno;
        DebugLog("TCP connect failed. WSAGetLastError:%d", error);
        NotePortFailure(PortStep::Connect, error);
        close(fd);
        return nullptr;
    }
    SetStreamOptions(fd);
    // From here the port object owns fd; until then the failure path has to close it by hand.
    return std::make_unique<TcpPortPosix>(fd);
}
