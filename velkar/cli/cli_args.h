// The console front end's command line: options, the port description and the command.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/ports/port_record.h"

enum class CliCommand { Check, Send, Config, Firmware, LogoDownload, LogoPrint, Search };

struct CliOptions {
    int32_t language = 1;  // LANG_ENGLISH
    bool hasPort = false;
    PortRecord port;
    CliCommand command = CliCommand::Check;
    std::vector<std::string> files;  // send, firmware, logo-download
    std::vector<uint8_t> payload;    // config
    int logoNumber = 0;              // logo-print: 1..255, 0 for every stored logo
    bool help = false;
};

// Parses the arguments after the program name (UTF-8). False with a one-line reason.
bool ParseCommandLine(const std::vector<std::string>& args, CliOptions* options,
                      std::string* error);

// tcp:HOST[:PORT], com:DEVICE[:BAUD[:PARITY]], usb:NAME, lpt:PATH.
bool ParsePortSpec(std::string_view text, PortRecord* port, std::string* error);

// Hex digits in pairs; blanks, colons and commas between bytes are allowed.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>* bytes);

const char* UsageText();
