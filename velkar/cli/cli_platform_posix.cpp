#include "velkar/cli/cli_platform.h"

#include <unistd.h>

#include <cstring>

// File names are bytes here: take them as given, even when they are not valid UTF-8.
std::filesystem::path ArgumentPath(const std::string& utf8) { return std::filesystem::path(utf8); }

void PrepareConsoleOutput() {}

std::FILE* OpenFileForWriting(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "wb");
}

void SetBinaryOutput(std::FILE*) {}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

std::string SystemErrorText(int error) { return std::strerror(error); }

const char* SpoolerName() { return "the print system (cupsd)"; }
