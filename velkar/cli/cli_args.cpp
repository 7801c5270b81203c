/*
 * Reads the console's argument texts into port records, bytes and numbers, and writes a port
 * record back as text. ParsePortArgument clears the record, splits off the word before the first
 * colon and hands the rest to the parser of that kind, which checks its parts before it fills the
 * record. A failed port parse returns false with a translated reason in error. FormatPortArgument
 * is the inverse and leaves out what the parsers would fill in by themselves.
 */
#include "velkar/cli/cli_args.h"

#include <charconv>

#include "velkar/cli/cli_texts.h"
#include "velkar/shell/number_text.h"
#include "velkar/shell/text_utf.h"

namespace {

constexpr std::string_view kParityNames[] = {"none", "odd", "even"};

bool ParseNumber(std::string_view text, long min, long max, long* value) {
    long v = 0;
    // from_chars skips no blanks and takes no plus sign, and the test of end refuses text left
    // over, so 9100x fails although 9100 was read. An empty text or an overflow sets ec. On
    // failure *value stays untouched.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    *value = v;
    return true;
}

// Splits at the first colon; `rest` is empty when there is none.
void SplitFirst(std::string_view text, std::string_view* head, std::string_view* rest,
                bool* hadColon) {
    size_t colon = text.find(':');
    *hadColon = colon != std::string_view::npos;
    *head = text.substr(0, colon);
    *rest = *hadColon ? text.substr(colon + 1) : std::string_view();
}

bool ParseTcpArgument(std::string_view body, PortRecord* port, std::string* error) {
    std::string_view host, portText;
    bool hasPort = false;
    SplitFirst(body, &host, &portText, &hasPort);
    long tcpPort = kDefaultTcpPort;
    if (host.empty()) return *error = Tr("tcp: needs a host"), false;
    if (hasPort && !ParseNumber(portText, 1, 65535, &tcpPort))
        return *error = Tr("tcp: port must be 1..65535"), false;
    port->kind = ETH;
    port->hostAddress = Utf8ToUtf16(host);
    port->tcpPort = static_cast<int32_t>(tcpPort);
    return true;
}

bool ParseParity(std::string_view text, int32_t* parity) {
    // The position in kParityNames is the number stored in the record, so the order of the names
    // must not change.
    for (int32_t i = 0; i < 3; ++i) {
        if (text == kParityNames[i]) return *parity = i, true;
    }
    return false;
}

bool ParseComArgument(std::string_view body, PortRecord* port, std::string* error) {
    std::string_view device, rest, baudText, parityText;
    bool hasBaud = false, hasParity = false;
    SplitFirst(body, &device, &rest, &hasBaud);
    // COM3:9600:even gives the device COM3, then baudText 9600 and parityText even. Without a
    // colon rest is empty, and both later parts are empty with it.
    SplitFirst(rest, &baudText, &parityText, &hasParity);
    if (device.empty()) return *error = Tr("com: needs a device"), false;
    long baud = BaudRateTable[kDefaultBaudRateIndex];
    if (hasBaud) {
        const bool number = ParseNumber(baudText, 1, 100000000, &baud);
        // Both results count: a text such as abc leaves baud at the default rate, which is in the
        // table, so inTable alone would let it pass.
        bool inTable = false;
        for (int32_t rate : BaudRateTable) inTable = inTable || rate == baud;
        if (!number || !inTable)
            return *error = Tr("com: baud rate not in the list of serial speeds"), false;
    }
    int32_t parity = 0;
    if (hasParity && !ParseParity(parityText, &parity))
        return *error = Tr("com: parity must be none, odd or even"), false;
    port->kind = COM;
    port->comName = Utf8ToUtf16(device);
    port->baudRate = static_cast<int32_t>(baud);
    port->serialWord1 = kSerialDataBits;
    port->parity = parity;
    return true;
}

// The name of a USB or parallel port, or of a print queue, is everything after the prefix,
// colons included.
std::u16string& NameOf(PortRecord& port) {
    // Goes by port.kind, so the kind must be set before this is called; a kind other than USB or
    // LPT gets the queue name.
    return port.kind == USB ? port.usbName : port.kind == LPT ? port.lptName : port.queueName;
}

bool ParseNamedArgument(std::string_view body, PortType kind, PortRecord* port,
                        std::string* error) {
    if (body.empty()) return *error = Tr("usb:, lpt: and queue: need a name"), false;
    port->kind = kind;
    NameOf(*port) = Utf8ToUtf16(body);
    return true;
}

}  // namespace

// high holds the first digit of a pair, or -1 between bytes: for 1B the digit 1 waits in high,
// then B makes 1 << 4 | 11 = 27. An odd digit left at the end makes the result false, and an empty
// text is accepted as no bytes. On failure the vector may hold the bytes read so far.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>* bytes) {
    bytes->clear();
    int high = -1;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            // Separators only between whole bytes.
            if ((c != ' ' && c != ':' && c != ',') || high >= 0) return false;
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes->push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

bool ParsePortArgument(std::string_view text, PortRecord* port, std::string* error) {
    *port = PortRecord{};
    std::string_view kind, body;
    bool hadColon = false;
    SplitFirst(text, &kind, &body, &hadColon);
    if (kind == "tcp") return ParseTcpArgument(body, port, error);
    if (kind == "com") return ParseComArgument(body, port, error);
    if (kind == "usb") return ParseNamedArgument(body, USB, port, error);
    if (kind == "lpt") return ParseNamedArgument(body, LPT, port, error);
    if (kind == "queue") return ParseNamedArgument(body, DRIVER, port, error);
    *error = Tr("port must start with tcp:, com:, usb:, lpt: or queue:");
    return false;
}

std::string FormatPortArgument(const PortRecord& port) {
    // A host or serial device is ended by a colon: one with a colon in its name has no port
    // argument.
    const std::u16string& colonEnded = port.kind == ETH ? port.hostAddress : port.comName;
    if ((port.kind == ETH || port.kind == COM) && colonEnded.find(u':') != std::u16string::npos)
        return {};
    std::string text;
    switch (port.kind) {
        case ETH:
            text.append("tcp:").append(Utf16ToUtf8(port.hostAddress));
            if (port.tcpPort != kDefaultTcpPort)
                text.append(":").append(std::to_string(port.tcpPort));
            break;
        case COM: {
            text.append("com:").append(Utf16ToUtf8(port.comName));
            // Parity none (0) and values outside the name table are left out. The parser reads the
            // parts by position, so a parity forces the baud rate into the text even when that is
            // the default.
            const bool parity = port.parity > 0 && port.parity < 3;
            if (parity || port.baudRate != BaudRateTable[kDefaultBaudRateIndex])
                text.append(":").append(std::to_string(port.baudRate));
            if (parity) text.append(":").append(kParityNames[port.parity]);
            break;
        }
        case USB:
            text.append("usb:").append(Utf16ToUtf8(port.usbName));
            break;
        case LPT:
            text.append("lpt:").append(Utf16ToUtf8(port.lptName));
            break;
        case DRIVER:
            text.append("queue:").append(Utf16ToUtf8(port.queueName));
            break;
        default:
            break;
    }
    return text;
}

bool ParseLogoNumber(std::string_view text, int* number) {
    long n = 0;
    if (text == "all") return *number = 0, true;
    if (!ParseNumber(text, 1, 255, &n)) return false;
    *number = static_cast<int>(n);
    return true;
}
