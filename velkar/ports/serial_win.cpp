// Serial ports through the Win32 communications functions, opened for overlapped writes.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/ports/overlapped_write_win.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/debug_log.h"

namespace {

// Ten seconds for the output queue to empty; a device holding the line with XOFF could otherwise
// block the close for good.
constexpr ULONGLONG kDrainLimitMs = 10000;

class SerialPortWin final : public SerialIo {
public:
    // Owns the handle from here on and closes it in the destructor.
    explicit SerialPortWin(HANDLE handle) : handle_(handle) {}
    ~SerialPortWin() override { CloseHandle(handle_); }

    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        return OverlappedWrite(handle_, bytes, length, timeoutMs, &error_);
    }
    int LastError() const override { return static_cast<int>(error_); }

    bool SetOutputXonXoff(bool on) override {
        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        // The DCB is read first so that SetCommState writes back the other settings unchanged.
        if (!GetCommState(handle_, &dcb)) return Fail();
        dcb.fOutX = on ? TRUE : FALSE;
        return SetCommState(handle_, &dcb) || Fail();
    }

    int32_t CurrentBaudRate() override {
        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        // A speed of 0 tells SerialChunkDeadline to use its base time alone.
        return GetCommState(handle_, &dcb) ? static_cast<int32_t>(dcb.BaudRate) : 0;
    }

    bool WaitSerialDrain() override {
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            DWORD errors = 0;
            COMSTAT status = {};
            // ClearCommError does two jobs here: it fills in the queue count and clears an error
            // state, which with fAbortOnError set would keep further reads and writes from
            // running.
            if (!ClearCommError(handle_, &errors, &status)) return Fail();
            if (status.cbOutQue == 0) return true;
            if (GetTickCount64() - start > kDrainLimitMs) return false;
            Sleep(1);
        }
    }

    // Aborts pending writes and empties the output queue; input is left alone.
    void DiscardOutput() override { PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR); }

private:
    bool Fail() {
        // Has to follow the failed call at once, as a later Win32 call may replace the code.
        error_ = GetLastError();
        return false;
    }
    HANDLE handle_;
    DWORD error_ = 0;
};

// Names of five or more characters (COM10 and up) need the device namespace prefix.
std::wstring DevicePath(const std::u16string& name) {
    std::wstring path(name.begin(), name.end());
    // COM9 has four characters and stays as it is; COM10 has five and becomes \\.\COM10.
    return path.size() < 5 ? path : L"\\\\.\\" + path;
}

// 8 data bits, one stop bit, no flow control; everything else as the driver has it.
void ApplyLineSettings(DCB* dcb, int32_t baudRate, int32_t parity) {
    dcb->BaudRate = static_cast<DWORD>(baudRate);
    dcb->ByteSize = 8;
    // Passed through as a number, so it has to match the Win32 values: 0 none, 1 odd, 2 even.
    dcb->Parity = static_cast<BYTE>(parity);
    dcb->StopBits = ONESTOPBIT;
    // Windows supports binary mode only, so this must be TRUE.
    dcb->fBinary = TRUE;
    dcb->fParity = TRUE;
    dcb->fOutxCtsFlow = FALSE;
    dcb->fOutxDsrFlow = FALSE;
    dcb->fDtrControl = DTR_CONTROL_DISABLE;
    dcb->fDsrSensitivity = FALSE;
    // Software flow control starts off; WriteSerial switches fOutX on for the length of the job.
    dcb->fOutX = FALSE;
    dcb->fInX = FALSE;
    dcb->fRtsControl = RTS_CONTROL_DISABLE;
    // After a line error the driver stops all reads and writes until ClearCommError is called.
    dcb->fAbortOnError = TRUE;
    dcb->XonChar = 0x11;
    dcb->XoffChar = 0x13;
}

// The set-up steps after opening; logs the one that failed.
bool SetUpPort(HANDLE h, int32_t baudRate, int32_t parity) {
    // Requests 4096 bytes for input and 65536 for output, room for two full serial chunks.
    if (!SetupComm(h, 4096, 65536)) {
        DebugLog("SetupComm Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    // The last two values allow a write 1000 ms per byte plus 1000 ms, about nine hours for a
    // 32768-byte chunk, so in practice the timeout passed to OverlappedWrite ends a write first.
    // The first three bound reads: 100 ms between bytes, and 10 ms per byte plus 1000 ms in total.
    COMMTIMEOUTS timeouts = {100, 10, 1000, 1000, 1000};
    if (!SetCommTimeouts(h, &timeouts)) {
        DebugLog("SetCommTimeouts Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    GetCommState(h, &dcb);
    ApplyLineSettings(&dcb, baudRate, parity);
    if (!SetCommState(h, &dcb)) {
        DebugLog("SetCommState Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    // Stops and discards whatever is pending in both directions, so the job starts with empty
    // queues.
    if (!PurgeComm(h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        DebugLog("PurgeComm Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    if (!SetCommMask(h, 0x1FF)) {
        DebugLog("SetCommMask Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    DWORD errors = 0;
    // Clears any error state left on the port, since fAbortOnError would let it block the first
    // write.
    if (!ClearCommError(h, &errors, nullptr)) {
        DebugLog("ClearCommError Failed. GetLastError:%lu", GetLastError());
        return false;
    }
    return true;
}

}  // namespace

bool DeviceMissing(int error) {
    // Other errors, such as access denied while another program holds the port, return false and
    // so get a second attempt in SendToSerial.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::unique_ptr<SerialIo> OpenSerialPort(const std::u16string& name, int32_t baudRate,
                                         int32_t parity) {
    // A share mode of 0 makes the open exclusive, and FILE_FLAG_OVERLAPPED lets Write wait with a
    // timeout of its own.
    HANDLE h = CreateFileW(DevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DebugLog("CreateFile Failed. GetLastError:%lu", error);
        NotePortFailure(PortStep::Open, static_cast<int>(error));
        return nullptr;
    }
    if (!SetUpPort(h, baudRate, parity)) {
        // No object owns the handle yet, so it has to be closed here.
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<SerialPortWin>(h);
}
