// UTF-16 (the windows' text) to and from UTF-8 (logs, Wi-Fi fields, files).
// Malformed input never fails: each bad sequence becomes one U+FFFD.
#pragma once
#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

#ifdef _WIN32
// Windows' wchar_t texts are UTF-16: the tables' char16_t strings pass to the W calls as
// they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const wchar_t* AsWide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline const char16_t* AsU16(const wchar_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}
#endif
