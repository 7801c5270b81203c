/*
 * Allocates with plain malloc; size 0 asks for one byte.
 */
#include <cstdlib>

#include "zolvern/image/page_memory.h"

unsigned char* AllocatePageBuffer(size_t size) {
    return static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
}
