#include "platform/HeapArenas.h"

#include <QtCore/QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void limitHeapArenas() {
#if defined(__GLIBC__)
    constexpr int kArenas = 4;
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX")) {
        mallopt(M_ARENA_MAX, kArenas);
    }
#endif
}

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}   // namespace platform
