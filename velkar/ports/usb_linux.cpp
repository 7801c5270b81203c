// USB printers as device files: a vendor/product text is looked up in sysfs, anything else
// is taken as the device path.
#include "velkar/ports/usb_linux.h"

#include <dirent.h>
#include <fcntl.h>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/ports/sysfs_linux.h"
#include "velkar/shell/text_utf.h"

namespace {

bool DeviceMatches(const std::string& entry, const UsbVidPid& id) {
    // device -> the USB interface; its parent is the USB device with the ids.
    if (ReadSysfsNumber(entry + "/device/../idVendor", 16) != id.vendor) return false;
    if (ReadSysfsNumber(entry + "/device/../idProduct", 16) != id.product) return false;
    return id.interfaceNumber < 0 ||
           ReadSysfsNumber(entry + "/device/bInterfaceNumber", 16) == id.interfaceNumber;
}

}  // namespace

std::string FindUsbPrinterDevice(const std::string& sysfsRoot, const UsbVidPid& id,
                                 const std::string& devRoot) {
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
    if (found.empty()) return {};
    return DeviceFileOf(devRoot, dirPath + "/" + found, "usb/" + found);
}

std::unique_ptr<PortIo> OpenUsbPrinter(const std::u16string& usbName) {
    std::string name = Utf16ToUtf8(usbName);
    UsbVidPid id;
    if (ParseUsbVidPidName(name, &id)) {
        std::string device = FindUsbPrinterDevice("/sys", id);
        if (!device.empty()) {
            if (auto io = OpenDeviceFile(device.c_str(), O_RDWR)) return io;
        }
        const PortFailure first = TakePortFailure();
        if (auto io = OpenDeviceFile(name.c_str(), O_RDWR)) return io;
        // The failure that tells: the attached printer's own, or that none has the identity
        // (rather than that no file has the identity's text as its name).
        if (device.empty())
            NotePortFailure(PortStep::NoDevice, 0);
        else
            NotePortFailure(first.step, first.error);
        return nullptr;
    }
    return OpenDeviceFile(name.c_str(), O_RDWR);
}
