// The command line velkar.exe understands: -name:'value' options read once at start-up.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velkar/app/page_table.h"

// The option's value when the command line holds "-name:'value'" (first occurrence, exact
// name); nothing when the pattern or its closing quote is missing. Only the first 259 units
// of the command line are searched, as a 260-unit working copy would hold them.
std::optional<std::u16string> FindOption(std::u16string_view commandLine, std::u16string_view name);

struct StartOptions {
    int32_t language = 1;   // LANG_ENGLISH
    int32_t startKind = 0;  // DRIVER (16) when a queue was named with porttype 'prn'
    std::u16string startQueueName;
    int32_t initialPage = 0;  // position among the visible pages
    PageFlags visible = DefaultPageFlags();
};

// Reads the options; values that name nothing (a language other than 0 or 1, a page that is
// not a digit) keep their defaults.
StartOptions ReadStartOptions(std::u16string_view commandLine);
