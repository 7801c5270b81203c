// The platform half of the port writers: each kind opens, writes within a time limit and
// closes (when the object is destroyed). Windows and POSIX differ only behind this header.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class PortIo {
public:
    virtual ~PortIo() = default;
    // Writes up to length bytes within timeoutMs; the count written, or -1 when an error
    // stopped it before any byte.
    virtual int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) = 0;
    // System error code of the last failure, for diagnostics only.
    virtual int LastError() const = 0;
};

class SerialIo : public PortIo {
public:
    // Switches XON/XOFF output flow control; false when the settings cannot be read or applied.
    virtual bool SetOutputXonXoff(bool on) = 0;
    // The port's current speed in bits per second; 0 or less when it cannot be read.
    virtual int32_t CurrentBaudRate() = 0;
    // Waits until the output queue is empty: false after 10 s or when the status query fails.
    virtual bool WaitSerialDrain() = 0;
    // Drops what waits in the output queue, so that closing a port nobody reads does not wait.
    virtual void DiscardOutput() = 0;
};

// Whether an open failure's system error says the device does not exist (rather than busy).
bool DeviceMissing(int error);

// Each returns nothing when the port cannot be opened (details go to DebugLog).
std::unique_ptr<SerialIo> OpenSerialPort(const std::u16string& name, int32_t baudRate,
                                         int32_t parity);
// The connection may take limitMs (the settings program waits 1 s).
std::unique_ptr<PortIo> ConnectTcp(const std::u16string& hostAddress, int32_t tcpPort,
                                   uint32_t limitMs = 1000);
// usbName is a "VID:0x....,PID:0x....[,MI:..]" text or a device path.
std::unique_ptr<PortIo> OpenUsbPrinter(const std::u16string& usbName);
std::unique_ptr<PortIo> OpenParallelPort(const std::u16string& lptName);
