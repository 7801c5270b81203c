// What differs between the console front end on Windows and on POSIX systems.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

// A file argument (UTF-8) as a path the system opens.
std::filesystem::path ArgumentPath(const std::string& utf8);
// Lets the console show the UTF-8 status lines (Chinese texts) as they are.
void PrepareConsoleOutput();
// Creates or truncates a file for writing raw bytes; nullptr with errno set on failure.
std::FILE* OpenFileForWriting(const std::filesystem::path& path);
// Makes the stream write bytes unchanged (no CR before LF on Windows).
void SetBinaryOutput(std::FILE* stream);
// Whether the stream is a terminal (a console on Windows), where progress is one updating line.
bool IsTerminal(std::FILE* stream);
// The system's text for an error code (errno here, GetLastError or WSAGetLastError on
// Windows), UTF-8 and without a line end.
std::string SystemErrorText(int error);
// What the spooler of the print-queue path is called here (English; translated by Tr).
const char* SpoolerName();
