// Runs a program to its end as a user would, its output and error kept for the test to read.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs argv[0] (a path) with argv; its standard output and error go to `dir`/stdout and
// `dir`/stderr, which a test may watch while it runs.
ProgramRun RunProgram(std::vector<std::string> argv, const std::filesystem::path& dir);

// A file's bytes as text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
