// glibc's mallopt and malloc_trim; malloc_trim walks every thread's arena.
#include "MemoryRelease.h"

#include <malloc.h>

namespace kov::appserver {

namespace {

constexpr int kMmapThresholdBytes = 256 * 1024;

}  // namespace

void MemoryRelease::configureAllocator() {
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}

void MemoryRelease::releaseFreeMemory() {
    malloc_trim(0);
}

}  // namespace kov::appserver
