// Appending a command's number and text fields to its bytes; each command states its
// own byte order.
#pragma once
#include <cstdint>
#include <string_view>

#include "velkar/pages/page_result.h"

inline void PutLE16(ByteVec& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void PutBE(ByteVec& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void PutText(ByteVec& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}
