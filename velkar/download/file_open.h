// Opening download input files (firmware images, logo bitmaps) for binary reading.
#pragma once
#include <cstdio>
#include <filesystem>

// Opens an existing regular file for reading as raw bytes; nullptr on failure. With
// `exclusive` no other opener may share the file while it is open (where the system offers
// share modes). The caller closes the stream with std::fclose.
std::FILE* OpenFileForReading(const std::filesystem::path& path, bool exclusive);
