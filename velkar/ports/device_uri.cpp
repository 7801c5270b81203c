/*
 * Splits a device URI at its first colon and passes the rest to the parser for that scheme, which
 * fills a port record. The parsers check everything that can refuse a URI before they reset the
 * record, so a refused URI leaves it as it was and an accepted one replaces it whole. The schemes
 * that name a device file share DevicePath, which drops an empty host, sets the options apart and
 * unescapes the path. Scheme names are compared with case.
 */
#include "velkar/ports/device_uri.h"

#include <charconv>
#include <string>

#include "velkar/shell/number_text.h"
#include "velkar/shell/text_utf.h"

namespace {

constexpr std::string_view kUsbPrinterDevicePrefix = "/dev/usb/lp";

// %XX escapes decoded, as the backends read the URI; false on a broken escape.
bool Unescape(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out->push_back(text[i]);
            continue;
        }
        // Two characters must follow the percent sign: in "a%4" i is 1 and i + 2 equals the size
        // 3, so the escape is refused.
        if (i + 2 >= text.size()) return false;
        const int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        // For "%2F" high is 2 and low is 15, which gives 47, the slash.
        out->push_back(static_cast<char>(high << 4 | low));
        // Skips the two digits while the loop's own step passes the percent sign, so decoded text
        // is not decoded again: "%2541" becomes "%41".
        i += 2;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters alone, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The device file a URI names after its scheme: "/dev/x" or "///dev/x" (an empty host),
// without the options after '?', which are returned apart.
bool DevicePath(std::string_view rest, std::string* path, std::string_view* options = nullptr) {
    // Takes two of the three slashes away: "///dev/usb/lp0" becomes "/dev/usb/lp0".
    if (rest.substr(0, 3) == "///") rest.remove_prefix(2);
    const size_t question = rest.find('?');
    if (options != nullptr)
        *options =
            question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    // The '?' is searched for before unescaping, so an escaped "%3F" stays part of the path.
    if (!Unescape(rest.substr(0, question), path)) return false;
    return path->size() > 1 && (*path)[0] == '/';
}

// "//HOST[:PORT][/...]" after "socket:".
bool SocketRecord(std::string_view rest, PortRecord* record) {
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority[0] == '[') return false;
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    int32_t port = kDefaultTcpPort;
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars stops at the first character that is not a digit, so end must also reach the
        // end of the text; "91x0" is refused, and so is a colon with nothing after it.
        if (ec != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535)
            return false;
        if (port == 0) port = kDefaultTcpPort;
    }
    std::string hostText;
    // Unescapes into a local string, because the record may not be touched until the host is known
    // to be good.
    if (host.empty() || !Unescape(host, &hostText)) return false;
    *record = PortRecord{};
    record->kind = ETH;
    record->hostAddress = Utf8ToUtf16(hostText);
    record->tcpPort = port;
    return true;
}

// The serial backend's options: name=value pairs joined by '+' or '&'.
void ReadSerialOptions(std::string_view options, PortRecord* record) {
    while (!options.empty()) {
        const size_t end = options.find_first_of("+&");
        const std::string_view option = options.substr(0, end);
        // Moves on before the pair is examined, so that the continue below for a pair without '='
        // cannot loop forever.
        options = end == std::string_view::npos ? std::string_view() : options.substr(end + 1);
        const size_t equals = option.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = option.substr(0, equals), value = option.substr(equals + 1);
        if (EqualsIgnoringCase(name, "baud")) {
            int32_t baud = 0;
            auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), baud);
            // A rate that is malformed, zero or negative is ignored, not refused: "baud=9600x"
            // keeps the rate already in the record.
            if (ec == std::errc() && last == value.data() + value.size() && baud > 0)
                record->baudRate = baud;
        } else if (EqualsIgnoringCase(name, "parity")) {
            // Mark and space parity are sent as no parity, as the serial backend does.
            record->parity = EqualsIgnoringCase(value, "even")  ? kParityEven
                             : EqualsIgnoringCase(value, "odd") ? kParityOdd
                                                                : kParityNone;
        }
    }
}

bool SerialRecord(std::string_view rest, PortRecord* record) {
    std::string path;
    std::string_view options;
    if (!DevicePath(rest, &path, &options)) return false;
    *record = PortRecord{};
    record->kind = COM;
    record->comName = Utf8ToUtf16(path);
    record->baudRate = BaudRateTable[kDefaultBaudRateIndex];
    record->serialWord1 = kSerialDataBits;
    // Must come after the defaults, since it overwrites just the fields the options name.
    ReadSerialOptions(options, record);
    return true;
}

bool ParallelRecord(std::string_view rest, PortRecord* record) {
    std::string path;
    if (!DevicePath(rest, &path)) return false;
    *record = PortRecord{};
    record->kind = LPT;
    record->lptName = Utf8ToUtf16(path);
    return true;
}

// "usb:" and "file:" URIs stand for a USB printer only when they name its device file.
bool UsbDeviceRecord(std::string_view rest, PortRecord* record) {
    std::string path;
    // rfind from position 0 tests the start alone. A path can have the right start and still lead
    // elsewhere through "..", and as it is already unescaped, "%2E%2E" is caught too.
    if (!DevicePath(rest, &path) || path.rfind(kUsbPrinterDevicePrefix, 0) != 0 ||
        path.find("..") != std::string::npos)
        return false;
    *record = PortRecord{};
    record->kind = USB;
    record->usbName = Utf8ToUtf16(path);
    return true;
}

}  // namespace

bool PortRecordFromDeviceUri(std::string_view uri, PortRecord* record) {
    // Later colons stay in the rest, which is how a socket URI keeps its port.
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = uri.substr(0, colon), rest = uri.substr(colon + 1);
    if (scheme == "socket") return SocketRecord(rest, record);
    if (scheme == "serial") return SerialRecord(rest, record);
    if (scheme == "usb" || scheme == "file") return UsbDeviceRecord(rest, record);
    if (scheme == "parallel") return ParallelRecord(rest, record);
    return false;
}
