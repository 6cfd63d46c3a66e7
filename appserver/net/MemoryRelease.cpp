// glibc's mallopt and malloc_trim; malloc_trim walks every thread's arena.
#include "net/MemoryRelease.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kov::appserver {

namespace {

constexpr int kMmapThresholdBytes = 256 * 1024;
// A thread's heap keeps up to this much free memory at its top instead of handing it back at
// each free: a fetch's packet (a few hundred kilobytes, freed once sent) would otherwise be
// returned and faulted in again on every fetch, each return a cross-processor TLB flush.
// Peaks above it go back through releaseFreeMemory().
constexpr int kTrimThresholdBytes = 1024 * 1024;

#ifndef __SANITIZE_ADDRESS__
constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kThreadCacheCount[] = "glibc.malloc.tcache_count";

// Returns only when the exec fails (no /proc): the program then runs with the cache.
void startAgainWithoutThreadCache(char* argv[]) {
    const char* tunables = std::getenv(kTunables);
    if (tunables && std::strstr(tunables, kThreadCacheCount)) return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    value += kThreadCacheCount;
    value += "=0";
    if (::setenv(kTunables, value.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);
}
#endif

}  // namespace

void MemoryRelease::configureAllocator([[maybe_unused]] char* argv[]) {
#ifndef __SANITIZE_ADDRESS__
    startAgainWithoutThreadCache(argv);
#endif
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
