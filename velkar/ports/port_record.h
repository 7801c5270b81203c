// The description of the port the printer is attached to, and the one the user selected.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

// Port kinds as single bits.
enum PortType : int32_t {
    COM = 1,
    ETH = 2,
    USB = 4,
    LPT = 8,
    DRIVER = 16,
};

// In-memory form of the fixed 2632-byte record that the port monitor also answers with.
// Texts longer than 259 UTF-16 units are cut when written out.
struct PortRecord {
    std::u16string queueName;
    int32_t kind = 0;
    int32_t reserved = 0;
    std::u16string comName;
    int32_t baudRate = 0;
    int32_t serialWord1 = 0;  // kSerialDataBits with a serial selection; not read
    int32_t parity = 0;       // a SerialParity
    int32_t serialWord2 = 0;
    int32_t serialWord3 = 0;
    std::u16string hostAddress;
    int32_t tcpPort = 0;
    std::u16string usbName;
    std::u16string lptName;

    bool operator==(const PortRecord&) const = default;
};

constexpr size_t kPortRecordSize = 2632;
constexpr size_t kPortTextUnits = 260;

// Writes the record's wire layout (little-endian, UTF-16LE texts NUL-terminated in 260-unit
// fields).
void SerializePortRecord(const PortRecord& record, uint8_t (&out)[kPortRecordSize]);
// Reads the wire layout; false when fewer than 2632 bytes are given. A text field without
// a NUL ends at its 260th unit.
bool ParsePortRecord(const uint8_t* bytes, size_t length, PortRecord* record);

// The serial speeds the port dialog offers, in its list order.
constexpr std::array<int32_t, 16> BaudRateTable = {
    1200,   2400,   4800,   9600,   19200,   38400,   57600,  115200,
    230400, 256000, 500000, 750000, 1125000, 1500000, 460800, 921600,
};
constexpr int kDefaultBaudRateIndex = 4;  // 19200

constexpr int32_t kSerialDataBits = 8;
enum SerialParity : int32_t { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };
// A network port's TCP port when none is given.
constexpr int32_t kDefaultTcpPort = 9100;

// The port the user selected; written by the user-interface thread, read by the worker.
// Hold CurrentPortLock for every access, or use the two helpers below.
extern PortRecord CurrentPort;
std::mutex& CurrentPortLock();

PortRecord CopyCurrentPort();
void StoreCurrentPort(const PortRecord& record);
