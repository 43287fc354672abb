/*
 * Asks glibc to trim its heap, and does nothing with other C libraries.
 */
#include "platform/system/FreeMemory.h"

#include <cstdlib>   // for __GLIBC__

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace platform
