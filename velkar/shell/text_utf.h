// UTF-16 (the windows' text) to and from UTF-8 (logs, Wi-Fi fields, files).
// Malformed input never fails: each bad sequence becomes one U+FFFD.
#pragma once
#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
