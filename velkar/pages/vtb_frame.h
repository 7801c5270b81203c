// The frame the VTB page's commands travel in.
#pragma once
#include <cstdint>

#include "velkar/pages/page_result.h"

constexpr int32_t kMaxVtbData = 65535;

// 03 FF, command (LE), 00 00 00 00, n (LE), XOR of bytes 0-9, XOR of the data, data.
// Always stores n + 12 in *outLength (INT32_MAX when that is larger); returns false (writing
// nothing) when capacity is too small or n is outside 0..65535.
bool BuildVtbFrame(uint16_t command, const uint8_t* data, int32_t n, uint8_t* out, int32_t capacity,
                   int32_t* outLength);
ByteVec VtbFrame(uint16_t command, const ByteVec& data);
