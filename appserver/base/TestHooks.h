// Faults made on purpose by test builds (CMake option KOV_TEST_HOOKS); without it, nothing.
#pragma once

namespace kov::appserver {

class TestHooks {
public:
    // --test-exit-after-commit N: the process ends (_exit, no clean-up, no answer sent) right
    // after its Nth commit of a client's change. 0: never.
    static void setExitAfterCommit(long long count);
    // Called after each commit of a client's change, before its answer is written.
    static void committed();
    // --test-without-features 1: Open lists no features, as a server from before them, so that
    // clients can be tested against one. Keys sent anyway are still honoured.
    static void setFeaturesHidden(bool hidden);
    static bool featuresHidden();
};

}  // namespace kov::appserver
