/*
 * Turns small sysfs text files into numbers, values and device paths, and finds a device's USB
 * identity by climbing its directory tree. The climb reads attributes through the number reader,
 * whose -1 for a missing file is the sign to go one level up. Nothing is cached, so a repeated
 * call reads the files again.
 */
#include "velkar/ports/sysfs_linux.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

}  // namespace

long ReadSysfsNumber(const std::string& path, int base) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char line[32] = {};
    bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    char* end = nullptr;
    long value = ok ? std::strtol(line, &end, base) : -1;
    // Without digits strtol leaves end at line, which tells a text that is no number from a real
    // 0.
    return ok && end != line ? value : -1;
}

std::string ReadUeventValue(const std::string& deviceDir, std::string_view key) {
    std::ifstream uevent(deviceDir + "/uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        // The '=' test keeps the key DEV from matching DEVNAME=usb/lp0, and the size test keeps
        // that index inside the line.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == '=')
            return line.substr(key.size() + 1);
    }
    return {};
}

std::string DeviceFileOf(const std::string& devRoot, const std::string& classEntry,
                         const std::string& defaultName) {
    const std::string devName = ReadUeventValue(classEntry, "DEVNAME");
    return devRoot + "/" + (devName.empty() ? defaultName : devName);
}

bool UsbIdOfClassDevice(const std::string& sysfsRoot, const std::string& classEntry,
                        UsbVidPid* id) {
    std::error_code error;
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error) return false;
    fs::path dir = fs::canonical(fs::path(classEntry) / "device", error);
    if (error) return false;
    long interfaceNumber = -1;
    // Both paths are canonical, so they can be compared; has_relative_path ends the climb at "/",
    // whose parent is itself.
    for (; dir != root && dir.has_relative_path(); dir = dir.parent_path()) {
        const std::string d = dir.string();
        // The interface directory lies below the one with the ids, so its number is kept on the
        // way up.
        if (interfaceNumber < 0) interfaceNumber = ReadSysfsNumber(d + "/bInterfaceNumber", 16);
        const long vendor = ReadSysfsNumber(d + "/idVendor", 16);
        const long product = ReadSysfsNumber(d + "/idProduct", 16);
        if (vendor < 0 || product < 0) continue;
        id->vendor = static_cast<uint16_t>(vendor);
        id->product = static_cast<uint16_t>(product);
        const bool composite = ReadSysfsNumber(d + "/bNumInterfaces", 10) > 1;
        id->interfaceNumber = composite ? static_cast<int>(interfaceNumber) : -1;
        return true;
    }
    return false;
}
