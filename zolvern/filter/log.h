#pragma once
// The filter's private log: one open/append/close per line, failures ignored.

#include <cstdarg>

// Fixed location of the log; the filter runs as an unprivileged user, so it may be absent.
inline constexpr const char* kZolvernLogPath = "/var/log/cups/zolvern_log";

// A formatted line's buffer, counting the terminating zero.
inline constexpr int kLogLineBuffer = 4096;

// Appends `text` to the file at `path` (mode "a+"); false when the file cannot be opened.
bool append_string_to_file(const char* path, const char* text);

// Formats into a 4096-byte buffer (at most 4094 characters, longer messages are cut) and
// appends the result with append_string_to_file.
bool append_formatstring_to_file(const char* path, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The formatting of append_formatstring_to_file, into `buffer` (kLogLineBuffer bytes).
void FormatLogLine(char* buffer, const char* format, va_list args);
