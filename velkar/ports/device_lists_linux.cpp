// Devices from sysfs: the class directories tty, printer (the parallel printer driver) and
// usbmisc (the USB printer driver) list every such device the kernel has.
#include <algorithm>
#include <filesystem>

#include "velkar/ports/device_lists.h"
#include "velkar/ports/sysfs_linux.h"
#include "velkar/ports/usb_linux.h"
#include "velkar/shell/text_utf.h"

namespace {

namespace fs = std::filesystem;

// The serial core's port type for a line without a UART (PORT_UNKNOWN).
constexpr long kSerialPortUnknown = 0;

struct ClassEntry {
    std::string name;  // e.g. ttyUSB0
    std::string dir;   // sysfs/class/<class>/<name>
};

// Natural order: ttyS2 before ttyS10.
bool NameBefore(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& s) {
        size_t digits = s.find_last_not_of("0123456789") + 1;
        return std::pair(s.substr(0, digits), s.size() - digits);
    };
    auto [stemA, lengthA] = split(a);
    auto [stemB, lengthB] = split(b);
    if (stemA != stemB) return stemA < stemB;
    return lengthA != lengthB ? lengthA < lengthB : a < b;
}

// The entries of one device class whose names start with `prefix`, in natural order.
std::vector<ClassEntry> ClassEntries(const DeviceRoots& roots, const char* deviceClass,
                                     std::string_view prefix) {
    std::vector<ClassEntry> entries;
    std::error_code error;
    const fs::path dir = fs::path(roots.sysfs) / "class" / deviceClass;
    for (const auto& e : fs::directory_iterator(dir, error)) {
        std::string name = e.path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            entries.push_back({std::move(name), e.path().string()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ClassEntry& a, const ClassEntry& b) { return NameBefore(a.name, b.name); });
    return entries;
}

DevicePort SerialDevice(const DeviceRoots& roots, const ClassEntry& entry) {
    DevicePort device;
    device.devicePath = DeviceFileOf(roots.dev, entry.dir, entry.name);
    UsbVidPid id;
    if (UsbIdOfClassDevice(roots.sysfs, entry.dir, &id)) device.usbId = FormatUsbVidPidName(id);
    device.port.kind = COM;
    device.port.comName = Utf8ToUtf16(device.devicePath);
    device.port.baudRate = BaudRateTable[kDefaultBaudRateIndex];
    device.port.serialWord1 = kSerialDataBits;
    return device;
}

}  // namespace

std::vector<DevicePort> ListSerialDevices(const DeviceRoots& roots) {
    std::vector<DevicePort> devices;
    // The kernel makes a ttyS line for every possible legacy port; only those it found a UART
    // for can carry data.
    for (const auto& entry : ClassEntries(roots, "tty", "ttyS")) {
        if (ReadSysfsNumber(entry.dir + "/type", 10) > kSerialPortUnknown)
            devices.push_back(SerialDevice(roots, entry));
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"}) {
        for (const auto& entry : ClassEntries(roots, "tty", prefix))
            devices.push_back(SerialDevice(roots, entry));
    }
    return devices;
}

std::vector<DevicePort> ListParallelDevices(const DeviceRoots& roots) {
    std::vector<DevicePort> devices;
    for (const auto& entry : ClassEntries(roots, "printer", "lp")) {
        DevicePort device;
        device.devicePath = DeviceFileOf(roots.dev, entry.dir, entry.name);
        device.port.kind = LPT;
        device.port.lptName = Utf8ToUtf16(device.devicePath);
        devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<DevicePort> ListUsbPrinterDevices(const DeviceRoots& roots) {
    std::vector<DevicePort> devices;
    for (const auto& entry : ClassEntries(roots, "usbmisc", "lp")) {
        DevicePort device;
        device.devicePath = DeviceFileOf(roots.dev, entry.dir, "usb/" + entry.name);
        device.port.kind = USB;
        UsbVidPid id;
        if (UsbIdOfClassDevice(roots.sysfs, entry.dir, &id)) {
            device.usbId = FormatUsbVidPidName(id);
            // The USB writer opens the first device the text names; a second printer of the
            // same model is reached only by its device file.
            const bool reaches =
                FindUsbPrinterDevice(roots.sysfs, id, roots.dev) == device.devicePath;
            device.port.usbName = Utf8ToUtf16(reaches ? device.usbId : device.devicePath);
        } else {
            device.port.usbName = Utf8ToUtf16(device.devicePath);
        }
        devices.push_back(std::move(device));
    }
    return devices;
}
