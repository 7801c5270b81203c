#pragma once
// Where a job's words go. The filter writes its messages as the print system's control lines
// on standard error and its trace into its private log file; the printer application logs
// both through PAPPL. The page engine and the job steps are handed one and never choose.

#include <cstdio>

enum class LogLevel { kDebug, kInfo, kWarning, kError };

class JobLog {
public:
    virtual ~JobLog() = default;
    // One line of the job's trace (step names, page sizes), as it is to be stored: the
    // filter's lines end in "\r\n".
    virtual void Trace(const char* line) = 0;
    // One message about the job, without a level prefix or line end.
    virtual void Say(LogLevel level, const char* text) = 0;
};

// Formats a trace line as the filter's log file keeps them (at most 4094 characters).
void Tracef(JobLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats a message of any length.
void Sayf(JobLog& log, LogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The filter's log: messages as "ERROR: ..."-style lines on `messages`, the trace appended to
// the file at `trace_path` (one open per line; a file that cannot be opened is skipped).
class FilterJobLog : public JobLog {
public:
    FilterJobLog(FILE* messages, const char* trace_path)
        : messages_(messages), trace_path_(trace_path) {}
    void Trace(const char* line) override;
    void Say(LogLevel level, const char* text) override;

private:
    FILE* messages_;
    const char* trace_path_;
};

// A log that keeps nothing: for fuzz targets and callers without one.
class SilentJobLog : public JobLog {
public:
    void Trace(const char*) override {}
    void Say(LogLevel, const char*) override {}
};
