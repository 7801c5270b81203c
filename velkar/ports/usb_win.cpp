// USB printers through the USB printer device interface class: a vendor/product text is
// looked up among the present interfaces, anything else is opened as a device path.
#include "velkar/shell/windows_headers_win.h"
#include <initguid.h>
#include <setupapi.h>

#include <string>
#include <vector>

#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/ports/port_lists.h"
#include "velkar/ports/usb_names.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

// With initguid.h included above, DEFINE_GUID defines the constant here instead of only declaring
// it.
DEFINE_GUID(kUsbPrinterInterface, 0x28D78FAD, 0x5A12, 0x11D1, 0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03,
            0xA8, 0xC2);

std::u16string FindUsbPrinterPath(const UsbVidPid& id) {
    // The first match in the order of enumeration wins, so of two attached printers with the same
    // ids the earlier one is taken.
    for (const auto& path : ListUsbPrinterPaths())
        if (UsbPathMatches(Utf16ToUtf8(path), id)) return path;
    return {};
}

// Owns the handle from OpenPath and closes it in the destructor.
class UsbPortWin final : public PortIo {
public:
    explicit UsbPortWin(HANDLE handle) : handle_(handle) {}
    ~UsbPortWin() override { CloseHandle(handle_); }
    // Synchronous: the printer class driver applies its own time limit.
    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t) override {
        DWORD done = 0;
        // The null last argument fits a handle opened without overlapped I/O: the call returns
        // when the write has ended, and done holds the bytes taken.
        if (WriteFile(handle_, bytes, length, &done, nullptr)) return static_cast<int32_t>(done);
        error_ = GetLastError();
        return -1;
    }
    int LastError() const override { return static_cast<int>(error_); }

private:
    HANDLE handle_;
    DWORD error_ = 0;
};

std::unique_ptr<PortIo> OpenPath(const std::u16string& path) {
    // Share mode 0 keeps the device from being opened again while this handle is open, so a second
    // open fails here. The flags of 0 leave out overlapped I/O, on which the plain WriteFile in
    // Write relies.
    HANDLE h = CreateFileW(AsWide(path.c_str()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Saved first, as the logging may change the last error.
        const DWORD error = GetLastError();
        DebugLog("CreateFile Failed. GetLastError:%lu", error);
        NotePortFailure(PortStep::Open, static_cast<int>(error));
        return nullptr;
    }
    return std::make_unique<UsbPortWin>(h);
}

}  // namespace

std::unique_ptr<PortIo> OpenUsbPrinter(const std::u16string& usbName) {
    UsbVidPid id;
    if (ParseUsbVidPidName(Utf16ToUtf8(usbName), &id)) {
        std::u16string path = FindUsbPrinterPath(id);
        if (!path.empty()) {
            if (auto io = OpenPath(path)) return io;
        }
        // Taken before the second attempt, because OpenPath notes its own failure, which would
        // hide the one from the attached printer.
        const PortFailure first = TakePortFailure();
        if (auto io = OpenPath(usbName)) return io;
        // The failure that tells: the attached printer's own, or that none has the identity
        // (rather than that no file has the identity's text as its name).
        if (path.empty())
            NotePortFailure(PortStep::NoDevice, 0);
        else
            NotePortFailure(first.step, first.error);
        return nullptr;
    }
    return OpenPath(usbName);
}

std::vector<std::u16string> ListUsbPrinterPaths() {
    std::vector<std::u16string> paths;
    HDEVINFO set = SetupDiGetClassDevsW(&kUsbPrinterInterface, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA item = {};
    // The enumeration fails unless the size is filled in beforehand.
    item.cbSize = sizeof item;
    // A false result ends the list, normally after the last index; an item skipped by continue
    // still moves i on.
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kUsbPrinterInterface, i, &item);
         ++i) {
        DWORD size = 0;
        // Asked without a buffer, this call is expected to fail and only delivers the size needed;
        // size stays 0 if it delivers none.
        SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        // The record ends in a path of variable length, so it needs more room than the struct
        // itself.
        std::vector<uint8_t> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // Windows wants the size of the fixed struct here, not that of the buffer, and refuses the
        // call otherwise.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        // The path is copied into a string of its own, so it outlives the buffer, which goes at
        // the end of each round.
        if (SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, nullptr))
            paths.emplace_back(AsU16(detail->DevicePath));
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}
