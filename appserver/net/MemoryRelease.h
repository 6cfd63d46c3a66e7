// Gives memory back to the system after a peak, so that one burst of large answers does not
// stay charged to the process for the rest of its life.
#pragma once

namespace kov::appserver {

class MemoryRelease {
public:
    // Called once at start: blocks of 256 KiB and more (long answers, buffers of unsent answers)
    // are mapped on their own and unmapped when freed. Without a fixed threshold the allocator
    // raises it after each large free, and later large buffers then stay in the heap. Smaller
    // blocks come from the thread's heap, which keeps up to 1 MiB free before it gives pages back.
    static void configureAllocator();
    // Returns the free pages of every heap to the system.
    static void releaseFreeMemory();
};

}  // namespace kov::appserver
