// The command tree of velkar-cli (CLI11): every command with its options, --help at every
// level, --version. CLI11 reports through exceptions; they stay inside cli_tree.cpp.
#pragma once
#include <string>
#include <vector>

#include "velkar/cli/cli_args.h"

enum class CliParseStatus {
    Run,         // options are filled: run the command
    Done,        // --help or --version: print text to standard output, status 0
    UsageError,  // text is the one-line reason, hint the help to try
};

struct CliParseResult {
    CliParseStatus status = CliParseStatus::Run;
    std::string text;
    std::string hint;  // e.g. "velkar-cli send --help"
};

// Parses the arguments after the program name (UTF-8).
// The texts of the tree follow CurrentLanguage: set it from --language first.
CliParseResult ParseCliArguments(const std::vector<std::string>& args, CliOptions* options);

// Every description of the command tree (commands and options), in CurrentLanguage.
std::vector<std::string> CliTreeDescriptions();

// The commands' names, in the order of the help.
std::vector<std::string> CliCommandNames();
