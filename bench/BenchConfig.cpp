/*
 * Turns the command line into a run's sizes: the arguments are all scanned first, then the quick
 * or the full set is picked, and client counts given by hand replace that set's own last, so the
 * order of the options does not matter.
 */
#include "BenchConfig.h"

#include <cstdlib>
#include <string_view>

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
    constexpr std::string_view kClients = "--concurrency-clients=";
    bool quickRun = false;
    std::vector<int> clients;
    // Slot 0 keeps the program's name. Since kept never passes i, the arguments left for the
    // library are moved down in place without overwriting an unread one.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--quick")
            quickRun = true;
        else if (argument.starts_with(kClients))
            clients.push_back(std::atoi(argv[i] + kClients.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    BenchConfig config = quickRun ? quick() : full();
    if (!clients.empty()) config.concurrencyClients = clients;
    return config;
}

}  // namespace kov::bench
