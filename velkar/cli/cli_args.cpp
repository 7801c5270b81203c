#include "velkar/cli/cli_args.h"

#include <charconv>

#include "velkar/pages/config_frame.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

constexpr int32_t kDefaultTcpPort = 9100;

bool ParseNumber(std::string_view text, long min, long max, long* value) {
    long v = 0;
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

bool ParseTcpSpec(std::string_view body, PortRecord* port, std::string* error) {
    std::string_view host, portText;
    bool hasPort = false;
    SplitFirst(body, &host, &portText, &hasPort);
    long tcpPort = kDefaultTcpPort;
    if (host.empty()) return *error = "tcp: needs a host", false;
    if (hasPort && !ParseNumber(portText, 1, 65535, &tcpPort))
        return *error = "tcp: port must be 1..65535", false;
    port->kind = ETH;
    port->hostAddress = Utf8ToUtf16(host);
    port->tcpPort = static_cast<int32_t>(tcpPort);
    return true;
}

bool ParseParity(std::string_view text, int32_t* parity) {
    static constexpr std::string_view kNames[] = {"none", "odd", "even"};
    for (int32_t i = 0; i < 3; ++i) {
        if (text == kNames[i]) return *parity = i, true;
    }
    return false;
}

bool ParseComSpec(std::string_view body, PortRecord* port, std::string* error) {
    std::string_view device, rest, baudText, parityText;
    bool hasBaud = false, hasParity = false;
    SplitFirst(body, &device, &rest, &hasBaud);
    SplitFirst(rest, &baudText, &parityText, &hasParity);
    if (device.empty()) return *error = "com: needs a device", false;
    long baud = BaudRateTable[kDefaultBaudRateIndex];
    if (hasBaud) {
        const bool number = ParseNumber(baudText, 1, 100000000, &baud);
        bool inTable = false;
        for (int32_t rate : BaudRateTable) inTable = inTable || rate == baud;
        if (!number || !inTable)
            return *error = "com: baud rate not in the list of serial speeds", false;
    }
    int32_t parity = 0;
    if (hasParity && !ParseParity(parityText, &parity))
        return *error = "com: parity must be none, odd or even", false;
    port->kind = COM;
    port->comName = Utf8ToUtf16(device);
    port->baudRate = static_cast<int32_t>(baud);
    port->serialWord1 = 8;
    port->parity = parity;
    return true;
}

// The name of a USB or parallel port is everything after the prefix, colons included.
bool ParseNamedSpec(std::string_view body, PortType kind, PortRecord* port, std::string* error) {
    if (body.empty()) return *error = "usb: and lpt: need a name", false;
    port->kind = kind;
    (kind == USB ? port->usbName : port->lptName) = Utf8ToUtf16(body);
    return true;
}

struct CommandName {
    std::string_view name;
    CliCommand command;
};
constexpr CommandName kCommands[] = {
    {"check", CliCommand::Check},
    {"send", CliCommand::Send},
    {"config", CliCommand::Config},
    {"firmware", CliCommand::Firmware},
    {"logo-download", CliCommand::LogoDownload},
    {"logo-print", CliCommand::LogoPrint},
    {"search", CliCommand::Search},
};

bool ParseLogoNumber(std::string_view text, int* number) {
    long n = 0;
    if (text == "all") return *number = 0, true;
    if (!ParseNumber(text, 1, 255, &n)) return false;
    *number = static_cast<int>(n);
    return true;
}

// Checks the command's arguments and keeps them in options.
bool TakeCommandArguments(const std::vector<std::string>& words, CliOptions* o,
                          std::string* error) {
    const size_t count = words.size() - 1;
    const auto want = [&](bool ok, const char* text) { return ok || (*error = text, false); };
    switch (o->command) {
        case CliCommand::Check:
        case CliCommand::Search:
            return want(count == 0, "this command takes no arguments");
        case CliCommand::Send:
        case CliCommand::Firmware:
            if (!want(count == 1, "this command takes one file")) return false;
            break;
        case CliCommand::LogoDownload:
            if (!want(count >= 1, "logo-download needs at least one BMP file")) return false;
            break;
        case CliCommand::Config:
            if (!want(count == 1 && ParseHexBytes(words[1], &o->payload),
                      "config needs one hex payload"))
                return false;
            return want(o->payload.size() <= size_t(kMaxConfigPayload),
                        "config payload longer than 65534 bytes");
        case CliCommand::LogoPrint:
            return want(count == 1 && ParseLogoNumber(words[1], &o->logoNumber),
                        "logo-print needs a logo number 1..255 or all");
    }
    o->files.assign(words.begin() + 1, words.end());
    return true;
}

bool LookUpCommand(std::string_view word, CliCommand* command) {
    for (const auto& c : kCommands) {
        if (c.name == word) return *command = c.command, true;
    }
    return false;
}

// An option's value: "--name=value" or the next argument.
bool OptionValue(const std::vector<std::string>& args, size_t* i, std::string_view name,
                 std::string* value) {
    std::string_view arg = args[*i];
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        *value = arg.substr(name.size() + 1);
        return true;
    }
    if (arg != name || *i + 1 >= args.size()) return false;
    *value = args[++*i];
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseLanguage(std::string_view text, int32_t* language) {
    if (text == "en") return *language = LANG_ENGLISH, true;
    if (text == "zh") return *language = LANG_CHINESE, true;
    return false;
}

}  // namespace

bool ParseHexBytes(std::string_view text, std::vector<uint8_t>* bytes) {
    bytes->clear();
    int high = -1;
    for (char c : text) {
        const int digit = HexDigit(c);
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

bool ParsePortSpec(std::string_view text, PortRecord* port, std::string* error) {
    *port = PortRecord{};
    std::string_view kind, body;
    bool hadColon = false;
    SplitFirst(text, &kind, &body, &hadColon);
    if (kind == "tcp") return ParseTcpSpec(body, port, error);
    if (kind == "com") return ParseComSpec(body, port, error);
    if (kind == "usb") return ParseNamedSpec(body, USB, port, error);
    if (kind == "lpt") return ParseNamedSpec(body, LPT, port, error);
    *error = "port must start with tcp:, com:, usb: or lpt:";
    return false;
}

bool ParseCommandLine(const std::vector<std::string>& args, CliOptions* o, std::string* error) {
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            o->help = true;
            return true;
        } else if (OptionValue(args, &i, "--language", &value)) {
            if (!ParseLanguage(value, &o->language))
                return *error = "--language must be en or zh", false;
        } else if (OptionValue(args, &i, "--port", &value)) {
            if (!ParsePortSpec(value, &o->port, error)) return false;
            o->hasPort = true;
        } else {
            return *error = "unknown option or missing value: " + arg, false;
        }
    }
    if (words.empty()) return *error = "no command given", false;
    if (!LookUpCommand(words[0], &o->command))
        return *error = "unknown command: " + words[0], false;
    if (o->command != CliCommand::Search && !o->hasPort)
        return *error = "--port is required", false;
    return TakeCommandArguments(words, o, error);
}

const char* UsageText() {
    return "usage: velkar-cli [--language en|zh] --port SPEC COMMAND [ARGS]\n"
           "SPEC:\n"
           "  tcp:HOST[:PORT]             TCP port, 9100 when not given\n"
           "  com:DEVICE[:BAUD[:PARITY]]  BAUD 19200 when not given; PARITY none|odd|even\n"
           "  usb:NAME                    VID:0x....,PID:0x.... or a device path\n"
           "  lpt:PATH\n"
           "COMMANDS:\n"
           "  check               print the self-test page\n"
           "  send FILE           send a file's bytes unchanged\n"
           "  config HEX          send a configuration payload in its frame\n"
           "  firmware FILE       check a firmware image and download it\n"
           "  logo-download BMP...  store logos in the printer\n"
           "  logo-print N|all    print stored logo N (1..255) or every stored logo\n"
           "  search              list network printers (no --port needed)\n";
}
