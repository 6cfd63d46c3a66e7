// glibc's mallopt and malloc_trim; malloc_trim walks every thread's arena.
#include "net/MemoryRelease.h"

#include <malloc.h>

namespace kov::appserver {

namespace {

constexpr int kMmapThresholdBytes = 256 * 1024;
// A thread's heap keeps up to this much free memory at its top instead of handing it back at
// each free: a fetch's packet (a few hundred kilobytes, freed once sent) would otherwise be
// returned and faulted in again on every fetch, each return a cross-processor TLB flush.
// Peaks above it go back through releaseFreeMemory().
constexpr int kTrimThresholdBytes = 1024 * 1024;

}  // namespace

void MemoryRelease::configureAllocator() {
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

// Under AddressSanitizer the heap is the sanitizer's, which gives memory back by itself, and
// glibc's own allocator is never set up: its malloc_trim would set it up from several I/O threads
// at once, and crash.
void MemoryRelease::releaseFreeMemory() {
#ifndef __SANITIZE_ADDRESS__
    malloc_trim(0);
#endif
}

}  // namespace kov::appserver
