// Test peers on POSIX: a socat pty pair standing in for a serial cable, and the check that a
// broadcast cannot leave the machine.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

// Two linked ptys, `dir`/A and `dir`/B: what is written to one arrives at the other.
class PtyPair {
public:
    PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();
    // Starts socat and waits (up to 2 s) for both links; false when socat is missing or slow.
    bool Start(const std::filesystem::path& dir);
    std::filesystem::path A() const { return dir_ / "A"; }
    std::filesystem::path B() const { return dir_ / "B"; }

private:
    std::filesystem::path dir_;
    pid_t socat_ = 0;
};

// True when loopback is this network namespace's only interface.
bool OnlyLoopback();

// The far end's side while another process writes: reads what arrives at fd (opened
// non-blocking) into *received until `done` is set and either `expected` bytes have arrived
// or 100 ms pass without any.
void ReadUntilDone(int fd, size_t expected, const std::atomic<bool>& done,
                   std::vector<uint8_t>* received);
