// The devices as the port dialog lists them: the Ports class and the USB printer interfaces.
#include <algorithm>

#include "velkar/cli/cli_args.h"
#include "velkar/cli/port_listing.h"
#include "velkar/ports/port_lists.h"
#include "velkar/ports/usb_names.h"
#include "velkar/shell/text_utf.h"

std::vector<PortListing> DevicePortListing(const DeviceRoots&) {
    std::vector<PortListing> ports;
    for (const std::u16string& name : ListSerialPorts()) {
        PortRecord record;
        record.kind = COM;
        record.comName = name;
        record.baudRate = BaudRateTable[kDefaultBaudRateIndex];
        ports.push_back({"serial", FormatPortArgument(record), Utf16ToUtf8(name), ""});
    }
    const std::vector<std::u16string> paths = ListUsbPrinterPaths();
    for (const std::u16string& path : paths) {
        const std::string device = Utf16ToUtf8(path);
        UsbVidPid id;
        std::string usbId;
        if (UsbVidPidFromPath(device, &id)) usbId = FormatUsbVidPidName(id);
        // The USB writer opens the first interface the text names; a second printer of the
        // same model is reached only by its path.
        auto first = paths.end();
        if (!usbId.empty()) {
            first = std::find_if(paths.begin(), paths.end(), [&](const std::u16string& p) {
                return UsbPathMatches(Utf16ToUtf8(p), id);
            });
        }
        const bool byId = first != paths.end() && *first == path;
        ports.push_back({"usb", "usb:" + (byId ? usbId : device), device, usbId});
    }
    for (const std::u16string& name : ListParallelPorts()) {
        PortRecord record;
        record.kind = LPT;
        record.lptName = name;
        ports.push_back({"parallel", FormatPortArgument(record), Utf16ToUtf8(name), ""});
    }
    return ports;
}
