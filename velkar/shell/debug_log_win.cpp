/*
 * Sends each finished debug line to the debugger output, converted from UTF-8 to UTF-16.
 */
#include "velkar/shell/windows_headers_win.h"

#include "velkar/shell/debug_log_sink.h"
#include "velkar/shell/text_utf.h"

void WriteDebugLine(const std::string& line) {
    std::u16string wide = Utf8ToUtf16(line);
    OutputDebugStringW(AsWide(wide.c_str()));
}
