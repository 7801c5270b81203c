// The spooler's local queues and the Ports setup class, as the port dialog lists them.
#include "velkar/shell/windows_headers_win.h"
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <cstdint>
#include <vector>

#include "velkar/ports/port_lists.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

// The spooler may leave a string pointer null, and a u16string cannot be built from null, so that
// case becomes an empty text.
std::u16string TextOrEmpty(const wchar_t* text) {
    return text != nullptr ? std::u16string(AsU16(text)) : std::u16string();
}

}  // namespace

// The first round offers an empty buffer: with queues present it fails with
// ERROR_INSUFFICIENT_BUFFER and leaves the wanted size in `needed` for the next round. With no
// local queue it can succeed at once with a count of 0.
std::vector<QueuePort> ListLocalQueuePorts(bool* listed) {
    std::vector<QueuePort> queues;
    if (listed != nullptr) *listed = false;
    std::vector<uint8_t> buffer;
    DWORD needed = 0, count = 0;
    // A queue added between the size query and the read makes the read ask for more again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &count))
            break;
        count = 0;
        // Only a short buffer is worth another round; on any other error the caller gets an empty
        // list with `listed` still false.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            DebugLog("EnumPrinters Failed. GetLastError:%lu", GetLastError());
            return queues;
        }
        buffer.assign(needed, 0);
    }
    if (listed != nullptr) *listed = true;
    // The strings these entries point to lie in the same buffer, so they are copied while it is
    // alive.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        queues.push_back({TextOrEmpty(info[i].pPrinterName), TextOrEmpty(info[i].pPortName)});
    return queues;
}

std::vector<std::u16string> ListPortsClassFriendlyNames() {
    std::vector<std::u16string> names;
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        DWORD size = 0;
        // Asks for the size alone; the result is ignored because this call is expected to fail
        // while filling in `size`.
        SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_FRIENDLYNAME, nullptr, nullptr, 0,
                                          &size);
        if (size < sizeof(wchar_t)) continue;  // no friendly name
        // `size` counts bytes, and the extra zero unit ends the text even if the stored value has
        // no NUL: 10 bytes give 5 + 1 units.
        std::vector<wchar_t> name(size / sizeof(wchar_t) + 1, L'\0');
        if (SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_FRIENDLYNAME, nullptr,
                                              reinterpret_cast<BYTE*>(name.data()), size, nullptr))
            names.emplace_back(AsU16(name.data()));
    }
    SetupDiDestroyDeviceInfoList(set);
    return names;
}

std::vector<std::u16string> QueuesUsingPortOf(const PortRecord& port) {
    // A queue on a serial or parallel port names it "COM1:", "LPT1:".
    if (port.kind == COM) return QueuesUsingPort(port.comName + u":");
    // QueuesUsingPort compares exactly, so without the colon "LPT1" would never match a queue on
    // "LPT1:".
    if (port.kind == LPT) return QueuesUsingPort(port.lptName + u":");
    return {};
}
