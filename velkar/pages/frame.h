// The frames every settings page wraps its commands in, and the result a page's
// button builder hands back to its dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using ByteVec = std::vector<uint8_t>;

// What one button press produces: either the write jobs to queue, in order, or a
// refusal text for the status line (then nothing is queued).
struct PageResult {
    std::vector<ByteVec> jobs;
    std::u16string refusal;

    bool Refused() const { return !refusal.empty(); }
};

PageResult SendJobs(std::vector<ByteVec> jobs);
PageResult SendRaw(ByteVec bytes);
// One job: `payload` inside the configuration frame.
PageResult SendFramed(const ByteVec& payload);
PageResult Refuse(std::u16string text);

// Status text of every page that reads an IPv4 address it cannot parse.
inline constexpr std::u16string_view kInvalidIpText = u"Invalid IP Address";

constexpr int32_t kMaxConfigPayload = 65534;

// 1F 28 0F, length n + 1 (little-endian), payload, XOR of the payload.
// Always stores n + 6 in *outLength; returns false (writing nothing) when capacity is
// too small or n is outside 0..65534.
bool BuildConfigPacket(const uint8_t* payload, int32_t n, uint8_t* out, int32_t capacity,
                       int32_t* outLength);
ByteVec FrameConfigPayload(const ByteVec& payload);

// Four bytes in text order; false for anything but four parts of 1 to 3 characters,
// each reading (by the decimal rule) as 0..255.
bool ParseDottedIPv4(std::u16string_view text, uint8_t out[4]);

constexpr int32_t kMaxVtbData = 65535;

// 03 FF, command (LE), 00 00 00 00, n (LE), XOR of bytes 0-9, XOR of the data, data.
// Always stores n + 12 in *outLength; returns false (writing nothing) when capacity is
// too small or n is outside 0..65535.
bool BuildVtbFrame(uint16_t command, const uint8_t* data, int32_t n, uint8_t* out, int32_t capacity,
                   int32_t* outLength);
ByteVec VtbFrame(uint16_t command, const ByteVec& data);

// XOR of all bytes (0 for none): the check byte of several commands.
uint8_t XorBytes(const uint8_t* data, size_t n);

// Appending numbers; each command states its own byte order.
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

// A list index used to look up a table; anything outside 0..count-1 (no selection)
// takes `fallback` so a lookup never leaves the table.
inline int ListIndex(int index, int count, int fallback) {
    return index >= 0 && index < count ? index : fallback;
}
