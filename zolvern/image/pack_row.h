#pragma once
// One gray row to one MonoImage row: a dot wherever a pixel is at most the limit of its column,
// the limits repeating every 16 columns. All (width + 7) / 8 bytes are written, leftmost pixel
// in the most significant bit, unused low bits 0.

// Fastest form for this machine: 16 pixels per step with SSE2 where the compiler offers it,
// otherwise PackRowAtMostPortable.
void PackRowAtMost(const unsigned char* row, int width, const unsigned char* limits16,
                   unsigned char* out);

// Branch-free 8 pixels per byte, in plain C++.
void PackRowAtMostPortable(const unsigned char* row, int width, const unsigned char* limits16,
                           unsigned char* out);
