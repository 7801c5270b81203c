/*
 * Formats a printf-style message into one prefixed, newline-terminated line and hands it to
 * WriteDebugLine.
 */
#include "velkar/shell/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "velkar/shell/debug_log_sink.h"

void DebugLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The measuring vsnprintf uses up args, so the call that writes the text needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string line = "Velkar: ";
    if (n > 0) {
        size_t start = line.size();
        line.resize(start + static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data() + start, static_cast<size_t>(n) + 1, fmt, again);
        line.resize(start + static_cast<size_t>(n));
    }
    va_end(again);
    if (line.back() != '\n') line.push_back('\n');
    WriteDebugLine(line);
}
