/*
 * Reads the local time, milliseconds included, from a single GetLocalTime call.
 */
#include "velkar/shell/windows_headers_win.h"

#include "velkar/status/status_line.h"

LocalTimeParts ReadLocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}
