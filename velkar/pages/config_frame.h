// The configuration frame most settings commands travel in, and its check byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "velkar/pages/page_result.h"

constexpr int32_t kMaxConfigPayload = 65534;

// 1F 28 0F, length n + 1 (little-endian), payload, XOR of the payload.
// Always stores n + 6 in *outLength (INT32_MAX when that is larger); returns false (writing
// nothing) when capacity is too small or n is outside 0..65534.
bool BuildConfigPacket(const uint8_t* payload, int32_t n, uint8_t* out, int32_t capacity,
                       int32_t* outLength);
ByteVec FrameConfigPayload(const ByteVec& payload);

// XOR of all bytes (0 for none): the check byte of several commands.
uint8_t XorBytes(const uint8_t* data, size_t n);
