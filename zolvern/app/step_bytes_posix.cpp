/*
 * Runs a job step against a memory stream and copies out what it wrote.
 */
#include <cstdlib>

#include "zolvern/app/step_bytes.h"

bool StepBytes(JobStep step, ppd_file_t* ppd, std::string* bytes) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) return false;
    step(ppd, stream);
    // Closing flushes the stream and settles buffer and size, so both are read only afterwards.
    const bool closed = std::fclose(stream) == 0;
    if (closed) bytes->assign(buffer, size);
    std::free(buffer);
    return closed;
}
