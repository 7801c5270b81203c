/*
 * Converts port records to and from a fixed little-endian byte layout and keeps the selected port
 * that threads share. Both directions use one table of offsets and the same integer and text
 * helpers, so a record reads back as it was written unless a text is too long or contains a NUL.
 * The selected port is guarded by a single mutex, which the copy and store helpers hold just for
 * one assignment, so callers work on their own snapshot.
 */
#include "velkar/ports/port_record.h"

PortRecord CurrentPort;

namespace {

// Field offsets of the wire layout.
constexpr size_t kQueueName = 0;
// A text field takes 260 units of 2 bytes, so the one at 0 ends at 520, where this number starts.
constexpr size_t kKind = 520;
constexpr size_t kReserved = 524;
constexpr size_t kComName = 528;
constexpr size_t kBaudRate = 1048;
constexpr size_t kSerialWord1 = 1052;
constexpr size_t kParity = 1056;
constexpr size_t kSerialWord2 = 1060;
constexpr size_t kSerialWord3 = 1064;
constexpr size_t kHostAddress = 1068;
constexpr size_t kTcpPort = 1588;
constexpr size_t kUsbName = 1592;
// The last field ends at 2112 + 520 = 2632, which is kPortRecordSize; moving or adding a field
// means changing that size too.
constexpr size_t kLptName = 2112;

// Shifting makes the byte order independent of the host: 9600 (0x2580) is stored as 80 25 00 00.
void PutInt(uint8_t* out, size_t at, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt(const uint8_t* in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// Text cut to 259 units so that the field always keeps its terminating NUL.
void PutText(uint8_t* out, size_t at, const std::u16string& text) {
    size_t n = text.size() < kPortTextUnits - 1 ? text.size() : kPortTextUnits - 1;
    for (size_t i = 0; i < n; ++i) {
        out[at + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        out[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

std::u16string GetText(const uint8_t* in, size_t at) {
    std::u16string text;
    // The bound keeps a field without a NUL from running into the next one; such a text comes back
    // with 260 units and would be cut to 259 when written again.
    for (size_t i = 0; i < kPortTextUnits; ++i) {
        char16_t c = static_cast<char16_t>(in[at + 2 * i] | (in[at + 2 * i + 1] << 8));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace

void SerializePortRecord(const PortRecord& r, uint8_t (&out)[kPortRecordSize]) {
    // PutText writes neither a terminator nor the unused rest of its field, so this clearing has
    // to come first.
    for (auto& b : out) b = 0;
    PutText(out, kQueueName, r.queueName);
    PutInt(out, kKind, r.kind);
    PutInt(out, kReserved, r.reserved);
    PutText(out, kComName, r.comName);
    PutInt(out, kBaudRate, r.baudRate);
    PutInt(out, kSerialWord1, r.serialWord1);
    PutInt(out, kParity, r.parity);
    PutInt(out, kSerialWord2, r.serialWord2);
    PutInt(out, kSerialWord3, r.serialWord3);
    PutText(out, kHostAddress, r.hostAddress);
    PutInt(out, kTcpPort, r.tcpPort);
    PutText(out, kUsbName, r.usbName);
    PutText(out, kLptName, r.lptName);
}

bool ParsePortRecord(const uint8_t* in, size_t length, PortRecord* r) {
    // Checked before anything is stored, so a refused input leaves the record as it was; bytes
    // beyond 2632 are ignored.
    if (in == nullptr || length < kPortRecordSize) return false;
    r->queueName = GetText(in, kQueueName);
    r->kind = GetInt(in, kKind);
    r->reserved = GetInt(in, kReserved);
    r->comName = GetText(in, kComName);
    r->baudRate = GetInt(in, kBaudRate);
    r->serialWord1 = GetInt(in, kSerialWord1);
    r->parity = GetInt(in, kParity);
    r->serialWord2 = GetInt(in, kSerialWord2);
    r->serialWord3 = GetInt(in, kSerialWord3);
    r->hostAddress = GetText(in, kHostAddress);
    r->tcpPort = GetInt(in, kTcpPort);
    r->usbName = GetText(in, kUsbName);
    r->lptName = GetText(in, kLptName);
    return true;
}

std::mutex& CurrentPortLock() {
    // Built on the first call, which the language makes thread-safe, so the lock is usable even
    // during another file's static initialization.
    static std::mutex lock;
    return lock;
}

PortRecord CopyCurrentPort() {
    std::lock_guard<std::mutex> hold(CurrentPortLock());
    // The returned copy is made before the lock is released.
    return CurrentPort;
}

void StoreCurrentPort(const PortRecord& record) {
    std::lock_guard<std::mutex> hold(CurrentPortLock());
    CurrentPort = record;
}
