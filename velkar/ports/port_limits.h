// The time limits of one write job. The defaults are the settings program's own; a front end
// that must never hang (the console program's --timeout) gives its own.
#pragma once
#include <cstdint>

struct PortLimits {
    // A write that moves no byte for this long ends as failed; 0 keeps the writers' own limits
    // (30 s plus the transfer time per serial chunk, 10 s per TCP chunk, 5 s per USB or
    // parallel chunk, each retried after a partial write).
    uint32_t stallMs = 0;
    // How long the TCP connection may take; 0 keeps the settings program's 1 s.
    uint32_t connectMs = 0;
    // Whether a serial port that does not exist gets the second open attempt, meant for a port
    // that exists but is busy.
    bool retryMissingSerial = true;
};
