#pragma once
// Buffers the size of a page image. They are released with free() like any malloc'd block.

#include <cstddef>

// A block of `size` bytes (none when out of memory). Large blocks ask the system for huge
// pages where it grants them on request: a fresh page buffer otherwise costs one page fault
// (and one memory-accounting charge) per 4 KiB, a third of a simple job's time.
unsigned char* AllocatePageBuffer(size_t size);
