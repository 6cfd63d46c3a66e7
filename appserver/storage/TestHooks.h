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
};

}  // namespace kov::appserver
