// TCP client for network printers over Winsock: non-blocking connect within a limit.
#include <winsock2.h>
#include "velkar/shell/windows_headers_win.h"
#include <ws2tcpip.h>

#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/ports/write_progress.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/dotted_ipv4.h"
#include "velkar/shell/text_utf.h"

namespace {

// Owns the socket and the Winsock start-up made by ConnectTcp. The destructor gives both back, so
// the object must not outlive its use of the network or share its socket with another owner.
class TcpPortWin final : public PortIo {
public:
    explicit TcpPortWin(SOCKET s) : socket_(s) {}
    ~TcpPortWin() override {
        // After a failed write the peer takes nothing more: lingering on what is left would
        // only keep the caller waiting, so the connection is reset instead.
        if (failed_) {
            linger reset = {1, 0};
            setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset),
                       sizeof reset);
        }
        shutdown(socket_, SD_BOTH);
        closesocket(socket_);
        // Comes last, since the socket calls above need Winsock to be started still.
        WSACleanup();
    }

    // Waits up to timeoutMs for room, then sends once; -1 when the socket took nothing.
    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        // Winsock takes this limit as a DWORD of milliseconds, where POSIX systems take a timeval.
        DWORD limit = timeoutMs;
        setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit),
                   sizeof limit);
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(socket_, &writable);
        // select wants seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
        timeval wait = {static_cast<long>(timeoutMs / 1000),
                        static_cast<long>(timeoutMs % 1000) * 1000};
        int ready = select(0, nullptr, &writable, nullptr, &wait);
        if (ready <= 0) {
            // A time-out is a result of 0 and not an error of select, so its code is supplied
            // here.
            error_ = ready == 0 ? WSAETIMEDOUT : WSAGetLastError();
            failed_ = true;
            return -1;
        }
        int sent = send(socket_, reinterpret_cast<const char*>(bytes), static_cast<int>(length), 0);
        if (sent >= 0) {
            CountPortBytes(static_cast<uint32_t>(sent));
            // The socket is non-blocking, so this may be fewer bytes than length; sending the rest
            // is up to the caller.
            return sent;
        }
        error_ = WSAGetLastError();
        failed_ = true;
        return -1;
    }
    int LastError() const override { return error_; }

private:
    SOCKET socket_;
    int error_ = 0;
    // Stays set after the first failure, which makes the destructor choose the reset.
    bool failed_ = false;
};

// First IPv4 address of the name, as dotted text; empty when nothing resolves.
std::string ResolveIPv4(const std::string& host) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // getaddrinfo works only after WSAStartup, so ConnectTcp starts Winsock before it resolves the
    // name.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text,
              sizeof text);
    freeaddrinfo(found);
    return text;
}

// Starts the connection and waits up to limitMs for it to be writable and free of errors.
bool ConnectWithin(SOCKET s, const sockaddr_in& to, uint32_t limitMs) {
    u_long nonBlocking = 1;
    // This is not undone after the connect, so later sends on the port do not block either.
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
    // WSAEWOULDBLOCK means that the attempt is under way; any other code is an immediate failure
    // and stays in the last error for the caller.
    if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    // Winsock reports a failed attempt in the except set, not in the write set; without this entry
    // a refusal would look like a time-out.
    FD_SET(s, &failed);
    timeval limit = {static_cast<long>(limitMs / 1000), static_cast<long>(limitMs % 1000) * 1000};
    const int ready = select(0, nullptr, &writable, &failed, &limit);
    // The reason stays in the last error for the caller: time-out, or the socket's own error.
    int error = 0;
    int size = sizeof error;
    if (ready == 0) {
        WSASetLastError(WSAETIMEDOUT);
        return false;
    }
    if (ready < 0) return false;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
        return false;
    // SO_ERROR delivers the code as a value, so it is copied to the last error, where ConnectTcp
    // looks for it.
    WSASetLastError(error);
    return error == 0 && FD_ISSET(s, &writable);
}

void SetStreamOptions(SOCKET s) {
    int zero = 0, receive = 16384;
    BOOL on = TRUE;
    // Milliseconds again; for sending, the value holds until Write sets its own limit.
    DWORD limit = 3000;
    linger lingerOn = {1, 10};
    // A send buffer of 0 asks Winsock not to buffer outgoing data itself.
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&zero), sizeof zero);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receive), sizeof receive);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
    setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&lingerOn), sizeof lingerOn);
}

}  // namespace

std::unique_ptr<PortIo> ConnectTcp(const std::u16string& hostAddress, int32_t tcpPort,
                                   uint32_t limitMs) {
    WSADATA data;
    // A successful start needs one matching WSACleanup: the failure paths below make that call
    // themselves, and after success the destructor of TcpPortWin does.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return nullptr;
    std::string dotted = ResolveIPv4(Utf16ToUtf8(hostAddress));
    uint8_t octets[4];
    // Starts as invalid so that a name without a usable address and a socket that was not created
    // share one clean-up path.
    SOCKET s = INVALID_SOCKET;
    if (!dotted.empty() && ParseStrictDottedIPv4(dotted, octets))
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        DebugLog("TCP resolve failed for host");
        NotePortFailure(PortStep::Resolve, 0);
        WSACleanup();
        return nullptr;
    }
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(tcpPort));
    // The octets are already in network byte order, so they are copied as they are, while the port
    // goes through htons.
    CopyMemory(&to.sin_addr, octets, 4);
    if (!ConnectWithin(s, to, limitMs)) {
        // Read before the logging and closesocket, which may replace the last error.
        const int error = WSAGetLastError();
        DebugLog("TCP connect failed. WSAGetLastError:%d", error);
        NotePortFailure(PortStep::Connect, error);
        closesocket(s);
        WSACleanup();
        return nullptr;
    }
    SetStreamOptions(s);
    return std::make_unique<TcpPortWin>(s);
}
