// Gives memory back to the system after a peak, so that one burst of large answers does not
// stay charged to the process for the rest of its life.
#pragma once

namespace kov::appserver {

class MemoryRelease {
public:
    // Called once at start, first of all: blocks of 256 KiB and more (long answers, buffers of
    // unsent answers) are mapped on their own and unmapped when freed. Without a fixed threshold
    // the allocator raises it after each large free, and later large buffers then stay in the
    // heap. Smaller blocks come from the thread's heap, which keeps up to 1 MiB free before it
    // gives pages back.
    //
    // glibc's per-thread cache of freed blocks is turned off, which only the environment can do
    // (GLIBC_TUNABLES, read as the program starts): so, unless the environment already says how
    // large that cache is, the program starts again in place (exec, same process) with it
    // turned off. The cache keeps, for each thread, the last blocks of each small size it
    // freed; after a burst of connections those lie all over the memory the connections used,
    // and each keeps its page, and the free memory around it, from going back to the system
    // (4,000 idle connections closed left the server at 142-149% of its memory before them; with
    // the cache off, 113%). The fetch path allocates too little for the cache to matter: 64
    // clients fetching got the same rate with and without it.
    static void configureAllocator(char* argv[]);
    // Returns the free pages of every heap to the system.
    static void releaseFreeMemory();
};

}  // namespace kov::appserver
