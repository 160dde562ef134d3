#pragma once

namespace platform {

// Caps the number of heap arenas of the C library. Images are decoded on several threads at once; glibc gives each
// thread that allocates in parallel an arena of its own (up to eight a processor) and keeps what was freed in it, so
// the process grows far beyond what it holds. A few arenas keep contention low and the peak near the working set.
// MALLOC_ARENA_MAX in the environment still decides where it is set. Call once at the start of main().
void limitHeapArenas();

// Gives the pages the heap holds free back to the system. After a long stretch of work (the thumbnails of a large
// folder) the arenas keep much of what the work allocated and freed, and the idle process would hold it for good.
// Walks the heap (milliseconds for hundreds of megabytes): call it when such a stretch ends, not after each step.
void releaseFreedHeap();

}   // namespace platform
