/*
 * Supplies what the page builders share: the PageResult makers, the two frame encoders and the
 * dotted address parser. Each frame has a Build function that checks the size and fills a caller's
 * buffer, and a vector wrapper that allocates exactly the frame's size and returns an empty vector
 * on failure. SendFramed passes its payload through the configuration frame and hands the result
 * to SendRaw.
 */
#include "velkar/pages/frame.h"

#include <utility>

#include "velkar/pages/text_rules.h"

PageResult SendJobs(std::vector<ByteVec> jobs) {
    PageResult r;
    r.jobs = std::move(jobs);
    return r;
}

PageResult SendRaw(ByteVec bytes) {
    PageResult r;
    r.jobs.push_back(std::move(bytes));
    return r;
}

// A payload the frame cannot carry queues nothing rather than an empty job.
PageResult SendFramed(const ByteVec& payload) {
    ByteVec frame = FrameConfigPayload(payload);
    // Even an empty payload makes a six-byte frame, so an empty vector can only mean failure. The
    // result then has neither jobs nor a refusal text, and Refused() is false.
    if (frame.empty()) return SendJobs({});
    return SendRaw(std::move(frame));
}

PageResult Refuse(std::u16string text) {
    PageResult r;
    // Refused() looks only at whether the text is empty, so an empty text here would not count as
    // a refusal.
    r.refusal = std::move(text);
    return r;
}

uint8_t XorBytes(const uint8_t* data, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= data[i];
    return x;
}

bool BuildConfigPacket(const uint8_t* payload, int32_t n, uint8_t* out, int32_t capacity,
                       int32_t* outLength) {
    *outLength = n + 6;
    if (n < 0 || n > kMaxConfigPayload || capacity < n + 6) return false;
    // The length counts the payload and its check byte; the largest payload, 65534, gives 65535
    // and just fits 16 bits. For 1F 69 C0 A8 01 57 the length is 07 00, the check byte 48 and the
    // whole frame 12 bytes.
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

bool BuildVtbFrame(uint16_t command, const uint8_t* data, int32_t n, uint8_t* out, int32_t capacity,
                   int32_t* outLength) {
    *outLength = n + 12;
    if (n < 0 || n > kMaxVtbData || capacity < n + 12) return false;
    out[0] = 0x03;
    out[1] = 0xFF;
    out[2] = static_cast<uint8_t>(command & 0xFF);
    out[3] = static_cast<uint8_t>(command >> 8);
    out[4] = out[5] = out[6] = out[7] = 0;
    out[8] = static_cast<uint8_t>(n & 0xFF);
    out[9] = static_cast<uint8_t>((n >> 8) & 0xFF);
    // Covers the command and the length, so it must come after bytes 0 to 9 are filled in.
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

namespace {

constexpr size_t kIpWorkingCopy = 259;

// Stores one dotted part; false when the part breaks the address rules.
bool TakeIpPart(std::u16string_view part, uint8_t out[4], int& stored) {
    if (part.empty() || part.size() > 3) return false;
    const int32_t value = DecimalTextToInt(part);
    if (value < 0 || value > 255) return false;
    // A fifth part is turned away before the store, which would otherwise write past out[3].
    if (stored == 4) return false;
    out[stored++] = static_cast<uint8_t>(value);
    return true;
}

}  // namespace

bool ParseDottedIPv4(std::u16string_view text, uint8_t out[4]) {
    if (text.size() + 1 > kIpWorkingCopy) return false;
    std::u16string copy(text);
    // The added dot closes the last part, so the loop treats it like the others. A text that
    // already ends in a dot gets an empty fifth part and is rejected.
    copy.push_back(u'.');
    int stored = 0;
    size_t start = 0;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (copy[i] != u'.') continue;
        if (!TakeIpPart(std::u16string_view(copy).substr(start, i - start), out, stored)) {
            return false;
        }
        start = i + 1;
    }
    // Catches too few parts: in "1.2.3" each part is valid but only three are stored. After a
    // false result, out may hold some of the bytes.
    return stored == 4;
}
