// How far the port writers have got, for front ends that show progress their own way or
// notice a port that takes nothing. The status-line texts stay as they are by default.
#pragma once
#include <cstdint>

// Bytes the writers have handed to the system so far, counted per piece as they go (a serial
// chunk is written in pieces of 1024 bytes).
void CountPortBytes(uint32_t count);
uint64_t PortBytesCounted();

// Whether the writers put their per-chunk progress texts on the status line (the default).
void SetProgressStatusLines(bool shown);
bool ProgressStatusLines();
