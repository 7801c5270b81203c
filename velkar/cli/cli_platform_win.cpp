/*
 * Gives the console front end its Windows side: UTF-8 arguments become UTF-16 paths, streams can
 * be switched to raw bytes, and system error codes become UTF-8 text.
 */
#include "velkar/shell/windows_headers_win.h"

#include "velkar/cli/cli_platform.h"

#include "velkar/shell/text_utf.h"
#include <fcntl.h>
#include <io.h>

std::filesystem::path ArgumentPath(const std::string& utf8) {
    return std::filesystem::path(Utf8ToUtf16(utf8));
}

void PrepareConsoleOutput() { SetConsoleOutputCP(CP_UTF8); }

std::FILE* OpenFileForWriting(const std::filesystem::path& path) {
    return _wfopen(path.c_str(), L"wb");
}

void SetBinaryOutput(std::FILE* stream) {
    // What is still buffered must leave under the old mode before the mode changes.
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}

bool IsTerminal(std::FILE* stream) {
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, which is what tells a console apart.
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

std::string SystemErrorText(int error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the message and stores its address in text, hence
    // the cast; LocalFree releases it and accepts null.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message = length && text ? std::u16string(AsU16(text), length) : u"";
    LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                                message.back() == u' ' || message.back() == u'.'))
        message.pop_back();
    if (message.empty()) return "error " + std::to_string(error);
    return Utf16ToUtf8(message);
}

const char* SpoolerName() { return "the print spooler"; }
