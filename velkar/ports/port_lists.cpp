/*
 * Builds the port, queue and USB printer lists by filtering and reshaping what lower listing
 * functions return. The helpers further down work on their arguments alone, so they can be run on
 * lists made by hand. Source order is kept and duplicates are not removed.
 */
#include "velkar/ports/port_lists.h"

#include "velkar/ports/usb_names.h"
#include "velkar/shell/text_utf.h"

std::vector<std::u16string> ListSerialPorts() {
    return PortNamesOfKind(ListPortsClassFriendlyNames(), kSerialPortText);
}

std::vector<std::u16string> ListParallelPorts() {
    return PortNamesOfKind(ListPortsClassFriendlyNames(), kParallelPortText);
}

std::vector<std::u16string> ListQueues() {
    std::vector<std::u16string> names;
    for (auto& queue : ListLocalQueuePorts()) names.push_back(std::move(queue.queueName));
    return names;
}

std::vector<std::u16string> QueuesUsingPort(std::u16string_view portText) {
    return QueueNamesOnPort(ListLocalQueuePorts(), portText);
}

std::vector<std::u16string> ListUsbPrinters() {
    return UsbPrinterListEntries(ListUsbPrinterPaths());
}

std::u16string PortNameOfFriendlyName(std::u16string_view friendlyName) {
    size_t open = friendlyName.find(u'(');
    if (open == std::u16string_view::npos) return {};
    size_t close = friendlyName.find(u')', open + 1);
    if (close == std::u16string_view::npos) return {};
    // In "Port (COM3)" open is 5 and close is 10, so four characters are taken: "COM3". A name
    // without a closed pair of parentheses gives an empty text.
    return std::u16string(friendlyName.substr(open + 1, close - open - 1));
}

std::vector<std::u16string> PortNamesOfKind(const std::vector<std::u16string>& friendlyNames,
                                            std::u16string_view kindText) {
    std::vector<std::u16string> names;
    for (const auto& friendly : friendlyNames) {
        std::u16string port = PortNameOfFriendlyName(friendly);
        // Looks in the text between the parentheses, not in the whole friendly name.
        if (port.find(kindText) != std::u16string::npos) names.push_back(std::move(port));
    }
    return names;
}

std::vector<std::u16string> QueueNamesOnPort(const std::vector<QueuePort>& queues,
                                             std::u16string_view portText) {
    std::vector<std::u16string> names;
    for (const auto& queue : queues)
        if (queue.portName == portText) names.push_back(queue.queueName);
    return names;
}

std::vector<std::u16string> FitListBuffer(const std::vector<std::u16string>& texts,
                                          size_t capacity) {
    std::vector<std::u16string> kept;
    size_t used = 0;
    for (const auto& text : texts) {
        // A text costs its length plus one, and the total must stay below the capacity. With
        // capacity 10, a text of 4 brings used to 5; a second of 4 would reach 10 and is left out,
        // while a later one of 3 still fits.
        if (used + text.size() + 1 < capacity) {
            kept.push_back(text);
            used += text.size() + 1;
        }
    }
    return kept;
}

std::vector<std::u16string> UsbPrinterListEntries(const std::vector<std::u16string>& paths) {
    std::vector<std::u16string> vidPidTexts;
    for (const auto& path : paths) {
        UsbVidPid id;
        // A path without a readable VID and PID gets no short entry but can still appear among the
        // paths below.
        if (UsbVidPidFromPath(Utf16ToUtf8(path), &id))
            vidPidTexts.push_back(Utf8ToUtf16(FormatUsbVidPidName(id)));
    }
    // The short texts come first, then the paths. Each group is fitted to the full capacity by
    // itself, so many paths do not push out short texts.
    std::vector<std::u16string> entries = FitListBuffer(vidPidTexts, kUsbListBufferBytes);
    for (auto& path : FitListBuffer(paths, kUsbListBufferBytes)) entries.push_back(std::move(path));
    return entries;
}
