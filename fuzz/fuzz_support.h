#pragma once
// What the fuzz targets share: inputs as files for the readers that take a path, an output
// stream that keeps nothing, and the filter's log kept away from the machine's own.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A path naming a file that holds exactly `size` bytes of `data`. The file lives in memory
// and is rewritten by the next call, so the path is valid until then.
std::string InputAsFile(const uint8_t* data, size_t size);

// A stream that accepts every write and stores nothing.
std::FILE* DiscardingStream();

// The filter appends every step to /var/log/cups/zolvern_log; millions of runs must not land
// in the machine's log. Where the process could write there, it gets its own view of the
// directory, in which the log is /dev/null; when that cannot be arranged the run stops.
void KeepFilterLogPrivate();

// The filter writes its progress lines to unbuffered standard error, several per copy of a
// page: buffered, they cost a system call per 64 KiB instead of one per line.
void BufferStandardError();

// Bytes read from memory through libcups' raster callback.
struct MemoryStream {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
};
ssize_t ReadMemoryStream(void* stream, unsigned char* buffer, size_t length);
