/*
 * Lists the ports a user can print to and warns when a port is shared with print queues.
 * CollectPortListing puts the queues first and appends what the platform's DevicePortListing
 * finds; PrintPortListing writes the result as a table or as tab-separated lines.
 */
#include "velkar/cli/port_listing.h"

#include <algorithm>

#include "velkar/cli/cli_args.h"
#include "velkar/cli/cli_texts.h"
#include "velkar/ports/port_lists.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// Pads the first three columns to their width plus two spaces: "usb" in a column of width 6 gets
// 5. No width may be below that of its field, or the unsigned subtraction wraps to a huge count.
void PrintRow(const std::vector<std::string>& fields, const size_t (&widths)[3], std::FILE* out) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += fields[i];
        if (i < 3) line.append(widths[i] + 2 - DisplayWidth(fields[i]), ' ');
    }
    // Removes the padding left when the last field is empty. For a line of spaces only, npos + 1
    // is 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

std::vector<PortListing> CollectPortListing(const DeviceRoots& roots, bool* queuesListed) {
    std::vector<PortListing> ports;
    for (const QueuePort& queue : ListLocalQueuePorts(queuesListed)) {
        PortRecord record;
        record.kind = DRIVER;
        record.queueName = queue.queueName;
        ports.push_back({"queue", FormatPortArgument(record), Utf16ToUtf8(queue.portName), ""});
    }
    for (PortListing& device : DevicePortListing(roots)) ports.push_back(std::move(device));
    return ports;
}

void PrintPortListing(const std::vector<PortListing>& ports, bool porcelain, std::FILE* out) {
    if (porcelain) {
        for (const PortListing& p : ports)
            std::fprintf(out, "%s\t%s\t%s\t%s\n", p.kind.c_str(), p.portArgument.c_str(),
                         p.device.c_str(), p.usbId.c_str());
        return;
    }
    // For people the kinds and the heading are in the chosen language; scripts get keywords.
    std::vector<std::vector<std::string>> rows = {
        {Tr("KIND"), Tr("PORT"), Tr("DEVICE"), Tr("USB ID")}};
    for (const PortListing& p : ports)
        rows.push_back({Tr(p.kind.c_str()), p.portArgument, p.device, p.usbId});
    size_t widths[3] = {};
    for (const auto& row : rows) {
        // The fourth column is last and never padded, so it needs no width; the heading is a row
        // like the others and is measured too.
        for (size_t i = 0; i < 3; ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
    for (const auto& row : rows) PrintRow(row, widths, out);
}

std::string PortInUseWarning(const PortRecord& port) {
    const std::vector<std::u16string> queues = QueuesUsingPortOf(port);
    if (queues.empty()) return {};
    const char16_t* usingText = GetLangText(u"IsUsingByListedPrinter");
    // Every kind other than COM is named by its lptName.
    std::u16string text = port.kind == COM ? port.comName : port.lptName;
    text += u" ";
    text += usingText != nullptr ? usingText : u"";
    text += u":";
    for (size_t i = 0; i < queues.size(); ++i) text += (i == 0 ? u" " : u", ") + queues[i];
    return Utf16ToUtf8(text);
}
