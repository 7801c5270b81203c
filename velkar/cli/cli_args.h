// The console front end's parsed command line, and the parsers of its argument texts (port
// descriptions, hex payloads, logo numbers). The command tree itself is in cli_tree.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/cli/page_commands.h"
#include "velkar/ports/port_record.h"
#include "velkar/shell/lang_table.h"

enum class CliCommand {
    Check,
    Send,
    Config,
    Firmware,
    LogoDownload,
    LogoPrint,
    Search,
    Page,
    DumpProfile,
    Apply,
    Ports,
};

// The search's default wait for answers, as the settings program waits.
constexpr double kDefaultSearchSeconds = 1.0;
// How long a write may go without progress, and a TCP connection may take, by default.
constexpr int kDefaultTimeoutSeconds = 30;

// --output's name for standard output.
constexpr const char* kStandardOutputName = "-";

struct CliOptions {
    int32_t language = LANG_ENGLISH;
    bool hasPort = false;
    PortRecord port;
    CliCommand command = CliCommand::Check;
    std::vector<std::string> files;  // send, firmware, logo-download
    std::vector<uint8_t> payload;    // config
    int logoNumber = 0;              // logo-print: 1..255, 0 for every stored logo
    PagePlan page;                   // a settings page's command, its fields read
    std::string profile;             // apply: the profile; dump-profile: where to (empty: out)
    bool dryRun = false;             // print the jobs as hex instead of sending them
    bool quiet = false;              // no status lines and no progress: only what failed
    std::string outputFile;          // write the jobs' bytes here instead of sending them
    double searchSeconds = kDefaultSearchSeconds;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    bool porcelain = false;  // search, ports: tab-separated fields for scripts
};

// The one place that reads a port description; false with a one-line reason.
// tcp:HOST[:PORT], com:DEVICE[:BAUD[:PARITY]], usb:NAME, lpt:PATH, queue:NAME (a print queue).
bool ParsePortArgument(std::string_view text, PortRecord* port, std::string* error);
// The port description that reads back as this record (defaults left out); empty for a kind
// no description names, and for a host or serial device with a colon in its name.
std::string FormatPortArgument(const PortRecord& port);

// Hex digits in pairs; blanks, colons and commas between bytes are allowed.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>* bytes);

// "all" (0) or 1..255.
bool ParseLogoNumber(std::string_view text, int* number);
