// The texts velkar-cli adds to the status lines of the core (messages, progress, search lines)
// and its help (the command tree, the profile's comments), in English or, with --language zh, in
// Chinese. The status texts themselves come from the language tables and are not translated
// here; nor are the keywords people type (commands, options, choice names).
#pragma once
#include <string>
#include <vector>

#include "velkar/shell/debug_log.h"  // VELKAR_PRINTF_FORMAT

// The text for `english` in CurrentLanguage; `english` itself when there is no translation.
// A translation keeps the printf conversions of its English text, in the same order.
const char* Tr(const char* english);
std::string Tr(const std::string& english);

// printf into a string.
std::string Format(const char* format, ...) VELKAR_PRINTF_FORMAT(1, 2);

// The cells a text takes on a terminal: a CJK character takes two, so columns line up.
size_t DisplayWidth(const std::string& text);

struct TextPair {
    const char* english;
    const char* chinese;
};
// Every translated text, for the tests.
const std::vector<TextPair>& CliTextPairs();
// The help texts among them (cli_help_texts.cpp).
const std::vector<TextPair>& CliHelpTextPairs();
