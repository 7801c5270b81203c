/*
 * Formats trace lines and messages, then hands them to the JobLog the caller supplied;
 * FilterJobLog appends traces to a file and prints messages behind their level's name.
 */
#include "zolvern/filter/job_log.h"

#include <cstdarg>
#include <string>

#include "zolvern/filter/log.h"

void Tracef(JobLog& log, const char* format, ...) {
    char buffer[kLogLineBuffer];
    va_list args;
    va_start(args, format);
    FormatLogLine(buffer, format, args);
    va_end(args);
    log.Trace(buffer);
}

void Sayf(JobLog& log, LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass below uses up args, so the pass that writes needs its own copy.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    log.Say(level, text.c_str());
}

void FilterJobLog::Trace(const char* line) { append_string_to_file(trace_path_, line); }

void FilterJobLog::Say(LogLevel level, const char* text) {
    // Indexed by the LogLevel value, so the order must match the enum's.
    static constexpr const char* kPrefix[] = {"DEBUG", "INFO", "WARNING", "ERROR"};
    std::fprintf(messages_, "%s: %s\n", kPrefix[static_cast<int>(level)], text);
}
