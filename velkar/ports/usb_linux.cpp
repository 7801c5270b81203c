// USB printers as device files: a vendor/product text is looked up in sysfs, anything else
// is taken as the device path.
#include "velkar/ports/usb_linux.h"

#include <dirent.h>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/text_utf.h"

namespace {

// The first line of a small sysfs attribute as a number in `base`; -1 when unreadable.
long ReadNumber(const std::string& path, int base) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char line[32] = {};
    bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    char* end = nullptr;
    long value = ok ? std::strtol(line, &end, base) : -1;
    return ok && end != line ? value : -1;
}

bool DeviceMatches(const std::string& entry, const UsbVidPid& id) {
    // device -> the USB interface; its parent is the USB device with the ids.
    if (ReadNumber(entry + "/device/../idVendor", 16) != id.vendor) return false;
    if (ReadNumber(entry + "/device/../idProduct", 16) != id.product) return false;
    return id.interfaceNumber < 0 ||
           ReadNumber(entry + "/device/bInterfaceNumber", 16) == id.interfaceNumber;
}

}  // namespace

std::string FindUsbPrinterDevice(const std::string& sysfsRoot, const UsbVidPid& id) {
    std::string dirPath = sysfsRoot + "/class/usbmisc";
    DIR* dir = opendir(dirPath.c_str());
    if (dir == nullptr) return {};
    std::string found;
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.rfind("lp", 0) != 0) continue;
        if (DeviceMatches(dirPath + "/" + name, id) && (found.empty() || name < found))
            found = name;
    }
    closedir(dir);
    return found.empty() ? std::string() : "/dev/usb/" + found;
}

std::unique_ptr<PortIo> OpenUsbPrinter(const std::u16string& usbName) {
    std::string name = Utf16ToUtf8(usbName);
    UsbVidPid id;
    if (ParseUsbVidPidName(name, &id)) {
        std::string device = FindUsbPrinterDevice("/sys", id);
        if (!device.empty()) {
            if (auto io = OpenDeviceFile(device.c_str(), O_RDWR)) return io;
        }
    }
    return OpenDeviceFile(name.c_str(), O_RDWR);
}
