// The print system's queues with their device URIs; the Ports class and the USB printer
// interface class are Windows' own and have no counterpart here (see device_lists.h).
#include <cups/cups.h>
#include <sys/stat.h>

#include "velkar/ports/cups_posix.h"
#include "velkar/ports/device_uri.h"
#include "velkar/ports/port_lists.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

const char* TextOf(ipp_attribute_t* attribute) {
    const char* text = attribute != nullptr ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

// The same device, also when a name is a link (/dev/serial/by-id/...) or another node of it.
// (std::filesystem::equivalent refuses to compare two device files.)
bool SameDevice(const std::u16string& a, const std::u16string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    if (stat(Utf16ToUtf8(a).c_str(), &sa) != 0 || stat(Utf16ToUtf8(b).c_str(), &sb) != 0)
        return false;
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::vector<QueuePort> ListLocalQueuePorts(bool* listed) {
    std::vector<QueuePort> queues;
    bool unused = false;
    bool& complete = listed != nullptr ? *listed : unused;
    complete = false;
    CupsConnection cups;
    if (!cups) return queues;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kWanted[] = {"printer-name", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  sizeof kWanted / sizeof *kWanted, nullptr, kWanted);
    IppResponse response(cupsDoRequest(cups.get(), request, "/"));
    if (response.get() == nullptr) {
        // A print system without queues answers "not found".
        complete = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (!complete) DebugLog("CUPS-Get-Printers failed: %s", cupsLastErrorString());
        return queues;
    }
    complete = true;
    // One group of printer attributes per queue.
    ipp_attribute_t* name = nullptr;
    ipp_attribute_t* uri = nullptr;
    const auto flush = [&] {
        if (name != nullptr)
            queues.push_back({Utf8ToUtf16(TextOf(name)), Utf8ToUtf16(TextOf(uri))});
        name = uri = nullptr;
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
         a = ippNextAttribute(response.get())) {
        const char* attributeName = ippGetName(a);
        if (attributeName == nullptr) {
            flush();
        } else if (ippGetGroupTag(a) == IPP_TAG_PRINTER) {
            const std::string_view n = attributeName;
            if (n == "printer-name") name = a;
            if (n == "device-uri") uri = a;
        }
    }
    flush();
    return queues;
}

std::vector<std::u16string> ListPortsClassFriendlyNames() { return {}; }
std::vector<std::u16string> ListUsbPrinterPaths() { return {}; }

std::vector<std::u16string> QueuesUsingPortOf(const PortRecord& port) {
    std::vector<std::u16string> names;
    if (port.kind != COM && port.kind != LPT) return names;
    const std::u16string& device = port.kind == COM ? port.comName : port.lptName;
    for (const auto& queue : ListLocalQueuePorts()) {
        PortRecord used;
        if (!PortRecordFromDeviceUri(Utf16ToUtf8(queue.portName), &used) || used.kind != port.kind)
            continue;
        if (SameDevice(port.kind == COM ? used.comName : used.lptName, device))
            names.push_back(queue.queueName);
    }
    return names;
}
