#include "velkar/shell/windows_headers_win.h"

#include "velkar/cli/cli_platform.h"
#include "velkar/shell/text_utf.h"

std::filesystem::path ArgumentPath(const std::string& utf8) {
    return std::filesystem::path(Utf8ToUtf16(utf8));
}

void PrepareConsoleOutput() { SetConsoleOutputCP(CP_UTF8); }

std::FILE* OpenFileForWriting(const std::filesystem::path& path) {
    return _wfopen(path.c_str(), L"wb");
}
