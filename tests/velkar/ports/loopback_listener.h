// A TCP listener on 127.0.0.1 that keeps what each accepted connection sent, for tests.
#pragma once
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class LoopbackListener {
public:
    // Accepts `connections` connections one after another. With closeAfter > 0 each
    // connection is closed (with unread data, so the sender sees a reset) after that many bytes.
    // port 0 takes any free port; another is for a peer that was told the port beforehand.
    explicit LoopbackListener(int connections = 1, size_t closeAfter = 0, uint16_t port = 0);
    ~LoopbackListener();
    uint16_t Port() const { return port_; }
    // Waits for the accept thread to finish; the bytes of each connection in order.
    std::vector<std::vector<uint8_t>> Finish();

private:
    void Serve(int connections, size_t closeAfter);
    intptr_t listener_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::vector<uint8_t>> received_;
};

// A loopback port that nothing listens on.
uint16_t UnusedLoopbackPort();
