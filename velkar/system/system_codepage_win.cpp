/*
 * Converts UTF-16 text to the Windows ANSI code page, measuring the result first and then filling
 * it.
 */
#include "velkar/shell/windows_headers_win.h"

#include "velkar/system/system_codepage.h"

std::string ToSystemCodePage(std::u16string_view text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = static_cast<int>(text.size());
    // An output size of 0 asks for the byte count, which includes no terminator because the input
    // length is explicit.
    int n = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, units, out.data(), n, nullptr, nullptr);
    return out;
}

void SetSystemCodePage(std::string_view) {}
