// What the bash completion offers for an option's value: asked as
// `velkar-cli __complete COMMAND OPTION` (COMMAND empty before one is typed, OPTION empty for a
// command's own words), one value a line. Not a command people type: it is not in the help.
#pragma once
#include <string>
#include <vector>

constexpr const char* kCompleteCommand = "__complete";

// The values `option` of `command` takes, where they are a list; the ports of this computer
// for --port.
std::vector<std::string> CompletionValues(const std::string& command, const std::string& option);
