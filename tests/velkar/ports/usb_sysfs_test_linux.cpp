// Finding /dev/usb/lpN by vendor and product, on a sysfs-shaped tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velkar/ports/usb_linux.h"

namespace {

namespace fs = std::filesystem;

// root/devices/<dev>/{idVendor,idProduct} and <dev>/<dev>:1.<mi>/bInterfaceNumber, linked
// from root/class/usbmisc/<lp>/device as the kernel does.
void AddPrinter(const fs::path& root, const std::string& lp, const std::string& dev,
                const char* vid, const char* pid, const char* mi) {
    // The ids belong to the device directory and the interface number to its child. The class link
    // points at the child, so a lookup has to follow the link and then go up one level for the
    // ids.
    fs::path usb = root / "devices" / dev;
    fs::path interface = usb / (dev + ":1." + mi);
    fs::create_directories(interface);
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // lookup reads it.
    std::ofstream(usb / "idVendor") << vid << "\n";
    std::ofstream(usb / "idProduct") << pid << "\n";
    std::ofstream(interface / "bInterfaceNumber") << mi << "\n";
    fs::create_directories(root / "class/usbmisc" / lp);
    fs::create_directory_symlink(interface, root / "class/usbmisc" / lp / "device");
}

TEST(UsbSysfs, MatchesVendorProductAndInterface) {
    fs::path root = fs::temp_directory_path() / ("velkar-sysfs-" + std::to_string(getpid()));
    // A tree left by an earlier run with the same process id would make the symlink creation
    // throw.
    fs::remove_all(root);
    AddPrinter(root, "lp0", "1-1", "04b8", "0202", "00");
    AddPrinter(root, "lp1", "1-2", "0fe6", "811e", "00");
    AddPrinter(root, "lp2", "1-2x", "0fe6", "811e", "01");
    // lp1 and lp2 carry the same ids; with -1 for the interface lp1 is the answer, and asking for
    // interface 1 picks lp2.
    EXPECT_EQ(FindUsbPrinterDevice(root, {0x0FE6, 0x811E, -1}), "/dev/usb/lp1");
    EXPECT_EQ(FindUsbPrinterDevice(root, {0x0FE6, 0x811E, 1}), "/dev/usb/lp2");
    // The ids match lp0, but its interface is 00, so nothing is found.
    EXPECT_EQ(FindUsbPrinterDevice(root, {0x04B8, 0x0202, 1}), "");
    EXPECT_EQ(FindUsbPrinterDevice(root, {0x1234, 0x0202, -1}), "");
    // A missing tree gives an empty result, not an exception.
    EXPECT_EQ(FindUsbPrinterDevice(root / "nothing", {0x04B8, 0x0202, -1}), "");
    fs::remove_all(root);
}

}  // namespace
