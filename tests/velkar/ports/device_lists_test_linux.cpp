// Serial, parallel and USB printer ports listed from a sysfs-shaped tree, each with the port
// record that reaches it.
#include "velkar/ports/device_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "velkar/shell/text_utf.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before a list
// function reads it. A line break is added, as sysfs attributes have, so readers must cope with
// it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

// Links root/class/<cls>/<name> to the class device directory, as the kernel does.
void AddClassLink(const fs::path& root, const char* cls, const std::string& name,
                  const fs::path& classDevice) {
    // Several devices share one class directory, and creating it again does nothing. The link
    // itself must be new: a name added twice under one class throws.
    fs::create_directories(root / "class" / cls);
    fs::create_directory_symlink(classDevice, root / "class" / cls / name);
}

// A USB device with its ids and interface count; returns its directory.
fs::path AddUsbDevice(const fs::path& root, const std::string& dev, const char* vid,
                      const char* pid, int interfaces) {
    fs::path usb = root / "devices/pci0000:00/usb1" / dev;
    Write(usb / "idVendor", vid);
    Write(usb / "idProduct", pid);
    // The count is padded to two characters, so 1 is stored as " 1" and a reader has to skip the
    // blank.
    Write(usb / "bNumInterfaces", (interfaces < 10 ? " " : "") + std::to_string(interfaces));
    return usb;
}

// For a device directory 1-2 and mi "00" this makes 1-2:1.00 below it, with the number also stored
// in bInterfaceNumber.
fs::path AddInterface(const fs::path& usb, const char* mi) {
    fs::path interface = usb / (usb.filename().string() + ":1." + mi);
    Write(interface / "bInterfaceNumber", mi);
    return interface;
}

// A tty class device under `parent`, with `device` pointing at the device it belongs to.
void AddTty(const fs::path& root, const fs::path& parent, const fs::path& device,
            const std::string& name, const char* type) {
    fs::path tty = parent / "tty" / name;
    Write(tty / "uevent", "MAJOR=4\nMINOR=64\nDEVNAME=" + name);
    // A null type leaves the file out altogether, which is a different case from a file holding 0.
    if (type != nullptr) Write(tty / "type", type);
    fs::create_directory_symlink(device, tty / "device");
    AddClassLink(root, "tty", name, tty);
}

// Without withUevent the entry has no DEVNAME, so its device path has to come from somewhere other
// than that file.
void AddUsbPrinter(const fs::path& root, const fs::path& interface, const std::string& lp,
                   bool withUevent) {
    fs::path dir = interface / "usbmisc" / lp;
    fs::create_directories(dir);
    if (withUevent) Write(dir / "uevent", "MAJOR=180\nDEVNAME=usb/" + lp);
    fs::create_directory_symlink(interface, dir / "device");
    AddClassLink(root, "usbmisc", lp, dir);
}

// Gives each test its own empty tree and the roots that point the list functions at it instead of
// the real /sys and /dev. Nothing is created under the dev root: device paths are only compared as
// text.
class DeviceLists : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. The removal that follows
        // clears what an aborted run with the same id may have left.
        root_ = fs::temp_directory_path() / ("velkar-devices-" + std::to_string(getpid()));
        fs::remove_all(root_);
        roots_ = {(root_ / "sys").string(), (root_ / "dev").string()};
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Sys() const { return root_ / "sys"; }
    std::string Dev(const std::string& name) const { return roots_.dev + "/" + name; }

    fs::path root_;
    DeviceRoots roots_;
};

// ttyS2 must come before ttyS10, which plain text order would reverse, and the USB adapters follow
// the built-in ports. ttyS1 has type 0 and ttyS3 has no type file, so neither is listed.
TEST_F(DeviceLists, SerialPortsWithAUartThenUsbAdaptersInNaturalOrder) {
    const fs::path uarts = Sys() / "devices/platform/serial8250";
    fs::create_directories(uarts);
    // The kernel makes ttyS lines for every legacy port; type 0 means no UART answered.
    AddTty(Sys(), uarts, uarts, "ttyS10", "4");
    AddTty(Sys(), uarts, uarts, "ttyS1", "0");
    AddTty(Sys(), uarts, uarts, "ttyS2", "4");
    AddTty(Sys(), uarts, uarts, "ttyS3", nullptr);
    // tty0 has a device link too, so having one is not enough to be listed.
    AddTty(Sys(), Sys() / "devices/virtual", uarts, "tty0", nullptr);
    // An FTDI adapter: the tty belongs to the usb-serial port below the interface.
    fs::path ftdi = AddInterface(AddUsbDevice(Sys(), "1-1", "0403", "6001", 1), "00");
    fs::create_directories(ftdi / "ttyUSB0");
    // The device link ends one level below the interface, so finding the USB ids means climbing
    // past the port directory. With a single interface the id text has no MI part.
    AddTty(Sys(), ftdi / "ttyUSB0", ftdi / "ttyUSB0", "ttyUSB0", nullptr);
    // A CDC ACM device with two interfaces: the tty belongs to its first interface.
    fs::path acm = AddInterface(AddUsbDevice(Sys(), "1-2", "2341", "0043", 2), "00");
    AddTty(Sys(), acm, acm, "ttyACM0", nullptr);

    const std::vector<DevicePort> devices = ListSerialDevices(roots_);
    struct Expected {
        std::string path, usbId;
    } expected[] = {
        {Dev("ttyS2"), ""},
        {Dev("ttyS10"), ""},
        {Dev("ttyUSB0"), "VID:0x0403,PID:0x6001"},
        {Dev("ttyACM0"), "VID:0x2341,PID:0x0043,MI:00"},
    };
    // The loop indexes the expected table by the device count, so a mismatch has to end the test
    // here.
    ASSERT_EQ(devices.size(), std::size(expected));
    for (size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].devicePath, expected[i].path);
        EXPECT_EQ(devices[i].usbId, expected[i].usbId) << expected[i].path;
        PortRecord port;
        port.kind = COM;
        port.comName = Utf8ToUtf16(expected[i].path);
        port.baudRate = 19200;
        port.serialWord1 = 8;
        // The whole record is compared, so fields not set above must keep their defaults. Each
        // serial port is offered at 19200 baud, whatever its kind.
        EXPECT_EQ(devices[i].port, port) << expected[i].path;
    }
}

// lp1 is created before lp0, yet the list must come back in number order. Parallel ports have no
// USB id, and their record carries the full device path.
TEST_F(DeviceLists, ParallelPrinterPorts) {
    const fs::path parport = Sys() / "devices/pnp0/00:05/parport0";
    for (const char* lp : {"lp1", "lp0"}) {
        Write(parport / lp / "uevent", std::string("MAJOR=6\nDEVNAME=") + lp);
        AddClassLink(Sys(), "printer", lp, parport / lp);
    }
    const std::vector<DevicePort> devices = ListParallelDevices(roots_);
    ASSERT_EQ(devices.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string path = Dev("lp" + std::to_string(i));
        EXPECT_EQ(devices[i].devicePath, path);
        EXPECT_EQ(devices[i].usbId, "");
        EXPECT_EQ(devices[i].port.kind, LPT);
        EXPECT_EQ(devices[i].port.lptName, Utf8ToUtf16(path));
    }
}

// usbId describes the printer, while usbName is what opens it. They are equal unless an earlier
// printer has the same text: lp1 and lp2 share 0FE6 and 811E, so lp2 is reached by its device
// file. Ids stored in lower case are shown in upper case.
TEST_F(DeviceLists, UsbPrintersByTheTextThatFindsThemElseByTheirDeviceFile) {
    AddUsbPrinter(Sys(), AddInterface(AddUsbDevice(Sys(), "1-3", "04b8", "0202", 1), "00"), "lp0",
                  true);
    // Two printers of one model: the text finds the first, the second only by its file.
    AddUsbPrinter(Sys(), AddInterface(AddUsbDevice(Sys(), "1-4", "0fe6", "811e", 1), "00"), "lp1",
                  false);
    AddUsbPrinter(Sys(), AddInterface(AddUsbDevice(Sys(), "1-5", "0fe6", "811e", 1), "00"), "lp2",
                  true);
    // A composite device: its printer interface is named, as Windows names it.
    fs::path composite = AddUsbDevice(Sys(), "1-6", "28e9", "0289", 2);
    // This interface has no printer below it and must not add an entry; it only makes the device
    // composite, so that the printer's text ends in MI:01.
    AddInterface(composite, "00");
    AddUsbPrinter(Sys(), AddInterface(composite, "01"), "lp3", true);

    const std::vector<DevicePort> devices = ListUsbPrinterDevices(roots_);
    struct Expected {
        std::string usbId, reachedBy;
    } expected[] = {
        {"VID:0x04B8,PID:0x0202", "VID:0x04B8,PID:0x0202"},
        {"VID:0x0FE6,PID:0x811E", "VID:0x0FE6,PID:0x811E"},
        {"VID:0x0FE6,PID:0x811E", Dev("usb/lp2")},
        {"VID:0x28E9,PID:0x0289,MI:01", "VID:0x28E9,PID:0x0289,MI:01"},
    };
    ASSERT_EQ(devices.size(), std::size(expected));
    for (size_t i = 0; i < devices.size(); ++i) {
        // This also holds for lp1, which was made without a uevent file: its path still has the
        // usb/ directory.
        EXPECT_EQ(devices[i].devicePath, Dev("usb/lp" + std::to_string(i)));
        EXPECT_EQ(devices[i].usbId, expected[i].usbId);
        EXPECT_EQ(devices[i].port.kind, USB);
        EXPECT_EQ(devices[i].port.usbName, Utf8ToUtf16(expected[i].reachedBy)) << i;
    }
}

// SetUp only removes the tree, so here even the sys root is absent. The lists must come back empty
// instead of throwing on a directory that does not exist.
TEST_F(DeviceLists, NoDeviceModelListsNothing) {
    EXPECT_TRUE(ListSerialDevices(roots_).empty());
    EXPECT_TRUE(ListParallelDevices(roots_).empty());
    EXPECT_TRUE(ListUsbPrinterDevices(roots_).empty());
}

}  // namespace
