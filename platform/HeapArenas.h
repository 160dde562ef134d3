#pragma once

namespace platform {

// Caps the number of heap arenas of the C library. Images are decoded on several threads at once; glibc gives each
// thread that allocates in parallel an arena of its own (up to eight a processor) and keeps what was freed in it, so
// the process grows far beyond what it holds. A few arenas keep contention low and the peak near the working set.
// MALLOC_ARENA_MAX in the environment still decides where it is set. Call once at the start of main().
void limitHeapArenas();

} // namespace platform
