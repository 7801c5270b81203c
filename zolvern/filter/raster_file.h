#pragma once
// The descriptor the raster is read from: a named file, or standard input (descriptor 0).

// Opens `path` read-only; -1 when it cannot be opened.
int OpenRasterFile(const char* path);

// Closes a descriptor from OpenRasterFile; standard input is left open.
void CloseRasterFile(int fd);
