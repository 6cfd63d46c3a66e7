/*
 * Turns the command line into the sizes of a run: the flag selects the quick values or the full
 * ones, and argv goes back to the caller without it.
 */
#include "BenchConfig.h"

#include <cstring>

namespace kov::bench {

BenchConfig BenchConfig::quick() {
    BenchConfig config;
    config.operators = 10;
    config.daysPerOperator = 300;
    config.consecutiveDays = 31;
    config.saveIterations = 20;
    config.registrationIterations = 1;
    config.fetchIterations = 5;
    config.roundTripIterations = 50;
    config.commitIterations = 20;
    config.selectIterations = 5;
    config.repetitions = 1;
    config.concurrencyClients = {1, 8};
    config.concurrencySeconds = 0.1;
    config.concurrencyRepetitions = 1;
    return config;
}

BenchConfig BenchConfig::fromArguments(int& argc, char** argv) {
    bool quickRun = false;
    // Kept arguments slide down in place. kept never passes i, so no unread entry is overwritten:
    // {prog, --quick, --x} ends with argc 2 and argv[2] null.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quickRun = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return quickRun ? quick() : full();
}

}  // namespace kov::bench
