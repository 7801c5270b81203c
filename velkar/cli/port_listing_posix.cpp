// The devices as the system's device model lists them (device_lists.h).
#include "velkar/cli/cli_args.h"
#include "velkar/cli/port_listing.h"

std::vector<PortListing> DevicePortListing(const DeviceRoots& roots) {
    std::vector<PortListing> ports;
    // The kind words serve twice: scripts get them unchanged from the porcelain output, and the
    // table looks up their translation by them, so changing one affects both.
    const auto add = [&](const char* kind, const std::vector<DevicePort>& devices) {
        for (const DevicePort& d : devices)
            ports.push_back({kind, FormatPortArgument(d.port), d.devicePath, d.usbId});
    };
    add("serial", ListSerialDevices(roots));
    add("usb", ListUsbPrinterDevices(roots));
    add("parallel", ListParallelDevices(roots));
    return ports;
}
