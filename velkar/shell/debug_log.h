// Diagnostics for the developer: one line to the debugger output (Windows) or to stderr
// when VELKAR_DEBUG is set (elsewhere). Never shown to the user.
#pragma once

#if defined(_WIN32) && !defined(__clang__)
#define VELKAR_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define VELKAR_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

// printf-style, UTF-8; the line is prefixed with "Velkar: ".
void DebugLog(const char* fmt, ...) VELKAR_PRINTF_FORMAT(1, 2);
