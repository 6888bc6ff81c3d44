#include "common/platform/heap_release.h"

// Any header of the C library says which one it is; without one __GLIBC__ is not defined yet
// and every call here would quietly do nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Blocks from this size on get a mapping of their own. glibc starts at 128 KiB and raises the
// bound (up to 32 MiB) to the largest block freed so far, after which multi-megabyte buffers
// (a profile, a core reply) stay inside the heap once freed.
constexpr int kMmapThreshold = 256 * 1024;
} // namespace

bool HeapRelease::available()
{
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

bool HeapRelease::limitArenas(int arenas)
{
#if defined(__GLIBC__)
    if (arenas < 1)
        return false;
    return mallopt(M_ARENA_MAX, arenas) == 1 && mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1;
#else
    (void)arenas;
    return false;
#endif
}

bool HeapRelease::trim()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}
