// The count is process-wide: commits happen on every connection's thread.
#include "base/TestHooks.h"

#include <unistd.h>

#include <atomic>

namespace kov::appserver {

namespace {

std::atomic<long long> g_exitAfter{0};
#ifdef KOV_TEST_HOOKS
std::atomic<long long> g_commits{0};
#endif
std::atomic<bool> g_featuresHidden{false};

}  // namespace

void TestHooks::setExitAfterCommit(long long count) {
    g_exitAfter.store(count);
}

void TestHooks::committed() {
#ifdef KOV_TEST_HOOKS
    const long long limit = g_exitAfter.load(std::memory_order_relaxed);
    // The increment is atomic and the test is for equality, so with a limit of 3 exactly one
    // thread sees 2 + 1 and ends the process. A limit of 0 skips the count too.
    if (limit > 0 && g_commits.fetch_add(1) + 1 == limit) {
        static const char kLine[] = "test hook: exiting right after a commit\n";
        // Goes straight to descriptor 2, as _exit flushes no buffers; the minus one leaves out the
        // ending NUL.
        [[maybe_unused]] const ssize_t written = ::write(2, kLine, sizeof kLine - 1);
        ::_exit(0);
    }
#endif
}

void TestHooks::setFeaturesHidden(bool hidden) {
    g_featuresHidden.store(hidden);
}

bool TestHooks::featuresHidden() {
#ifdef KOV_TEST_HOOKS
    return g_featuresHidden.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

}  // namespace kov::appserver
