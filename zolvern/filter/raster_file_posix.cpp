/*
 * Maps both calls onto POSIX open and close, sparing descriptor 0.
 */
#include "zolvern/filter/raster_file.h"

#include <fcntl.h>
#include <unistd.h>

int OpenRasterFile(const char* path) { return open(path, O_RDONLY); }

void CloseRasterFile(int fd) {
    if (fd != 0) close(fd);
}
