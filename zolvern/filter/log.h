#pragma once
// The filter's private log: one open/append/close per line, failures ignored.

// Fixed location of the log; the filter runs as an unprivileged user, so it may be absent.
inline constexpr const char* kZolvernLogPath = "/var/log/cups/zolvern_log";

// Appends `text` to the file at `path` (mode "a+"); false when the file cannot be opened.
bool append_string_to_file(const char* path, const char* text);

// Formats into a 4096-byte buffer (at most 4094 characters, longer messages are cut) and
// appends the result with append_string_to_file.
bool append_formatstring_to_file(const char* path, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
