/*
 * Puts a twelve-byte header with separate XOR checks for header and data in front of a command's
 * data. BuildVtbFrame writes into the caller's buffer, while VtbFrame allocates one of the exact
 * size and turns a failure into an empty vector.
 */
#include "velkar/pages/vtb_frame.h"

#include <climits>

#include "velkar/pages/config_frame.h"

bool BuildVtbFrame(uint16_t command, const uint8_t* data, int32_t n, uint8_t* out, int32_t capacity,
                   int32_t* outLength) {
    // As with the configuration frame: no overflow for an n at the top of the range.
    const int64_t frameLength = int64_t{n} + 12;
    *outLength = frameLength > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frameLength);
    if (n < 0 || n > kMaxVtbData || capacity < frameLength) return false;
    out[0] = 0x03;
    out[1] = 0xFF;
    out[2] = static_cast<uint8_t>(command & 0xFF);
    out[3] = static_cast<uint8_t>(command >> 8);
    out[4] = out[5] = out[6] = out[7] = 0;
    out[8] = static_cast<uint8_t>(n & 0xFF);
    out[9] = static_cast<uint8_t>((n >> 8) & 0xFF);
    // Has to come after bytes 0 to 9 are filled, since it covers them: command 0x61 with 2 data
    // bytes gives 03 ^ FF ^ 61 ^ 02 = 9F.
    out[10] = XorBytes(out, 10);
    out[11] = XorBytes(data, static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) out[12 + i] = data[i];
    return true;
}

ByteVec VtbFrame(uint16_t command, const ByteVec& data) {
    ByteVec out(data.size() + 12);
    int32_t length = 0;
    if (!BuildVtbFrame(command, data.data(), static_cast<int32_t>(data.size()), out.data(),
                       static_cast<int32_t>(out.size()), &length)) {
        return {};
    }
    return out;
}
