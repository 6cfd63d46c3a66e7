// What a fuzzer does when an invariant breaks: a crash, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kov::fuzz {

inline void require(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

}  // namespace kov::fuzz
