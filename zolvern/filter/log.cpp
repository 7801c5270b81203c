/*
 * Formats log lines into a fixed-size buffer and appends them to a file that is opened and closed
 * for each call.
 */
#include "zolvern/filter/log.h"

#include <cstdio>
#include <cstring>

bool append_string_to_file(const char* path, const char* text) {
    // Append mode creates a missing file and keeps the lines already there.
    FILE* file = std::fopen(path, "a+");
    if (file == nullptr) return false;
    // The text is already formatted; fputs leaves percent signs in it alone.
    std::fputs(text, file);
    std::fclose(file);
    return true;
}

void FormatLogLine(char* buffer, const char* format, va_list args) {
    // The limit counts the terminating zero, so the longest message kept is 4094 characters.
    std::memset(buffer, 0, kLogLineBuffer);
    std::vsnprintf(buffer, kLogLineBuffer - 1, format, args);
}

bool append_formatstring_to_file(const char* path, const char* format, ...) {
    char buffer[kLogLineBuffer];
    va_list args;
    va_start(args, format);
    FormatLogLine(buffer, format, args);
    va_end(args);
    return append_string_to_file(path, buffer);
}
