#include "velkar/pages/config_frame.h"

#include <climits>

uint8_t XorBytes(const uint8_t* data, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= data[i];
    return x;
}

bool BuildConfigPacket(const uint8_t* payload, int32_t n, uint8_t* out, int32_t capacity,
                       int32_t* outLength) {
    // n comes from the caller unchecked: the frame length is worked out in 64 bits, and one
    // beyond 32 bits is reported as the largest, which no buffer can hold anyway.
    const int64_t frameLength = int64_t{n} + 6;
    *outLength = frameLength > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frameLength);
    if (n < 0 || n > kMaxConfigPayload || capacity < frameLength) return false;
    const uint16_t length = static_cast<uint16_t>(n + 1);
    out[0] = 0x1F;
    out[1] = 0x28;
    out[2] = 0x0F;
    out[3] = static_cast<uint8_t>(length & 0xFF);
    out[4] = static_cast<uint8_t>(length >> 8);
    for (int32_t i = 0; i < n; ++i) out[5 + i] = payload[i];
    out[5 + n] = XorBytes(payload, static_cast<size_t>(n));
    return true;
}

ByteVec FrameConfigPayload(const ByteVec& payload) {
    const int32_t n = static_cast<int32_t>(payload.size());
    ByteVec out(payload.size() + 6);
    int32_t length = 0;
    if (!BuildConfigPacket(payload.data(), n, out.data(), static_cast<int32_t>(out.size()),
                           &length)) {
        return {};
    }
    return out;
}
