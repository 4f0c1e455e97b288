#include "allocator.h"

#include <cstdlib> // defines __GLIBC__ on the C library that has mallopt

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kivra::platform {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // The heap grows in big steps and keeps that much free at its top (only what is touched
    // counts as resident memory).
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

} // namespace kivra::platform
