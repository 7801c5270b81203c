#include "zolvern/filter/log.h"

#include <cstdarg>
#include <cstdio>

bool append_string_to_file(const char* path, const char* text) {
    FILE* file = std::fopen(path, "a+");
    if (file == nullptr) return false;
    std::fputs(text, file);
    std::fclose(file);
    return true;
}

bool append_formatstring_to_file(const char* path, const char* format, ...) {
    // The limit counts the terminating zero, so the longest message kept is 4094 characters.
    char buffer[4096] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, 4095, format, args);
    va_end(args);
    return append_string_to_file(path, buffer);
}
