#include <cstdio>
#include <cstdlib>

#include "velkar/shell/debug_log_sink.h"

// Silent unless asked for: a normal run must not write to the terminal.
void WriteDebugLine(const std::string& line) {
    if (std::getenv("VELKAR_DEBUG") == nullptr) return;
    std::fputs(line.c_str(), stderr);
}
