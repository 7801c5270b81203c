// Texts sent to the printer in the system's narrow code page. Windows uses the ANSI code
// page; elsewhere the code page can be chosen, and defaults to code page 936 when the
// interface is Chinese and windows-1252 otherwise, the ANSI code pages of Windows systems
// in those languages.
#pragma once
#include <string>
#include <string_view>

// Characters the code page cannot hold become '?', one for each UTF-16 unit as on Windows.
std::string ToSystemCodePage(std::u16string_view text);

// Chooses the narrow code page by name (an iconv name such as "CP936"); empty restores
// the default. Has no effect on Windows, where the system decides.
void SetSystemCodePage(std::string_view name);
