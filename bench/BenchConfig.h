// Sizes of one benchmark run: the full run by default, a tiny one with --quick so that CI proves
// that every step works without spending minutes on it.
#pragma once

#include <vector>

namespace kov::bench {

struct BenchConfig {
    // The table holds operators x daysPerOperator rows; one of those operators is fetched.
    int operators = 100;
    int daysPerOperator = 3000;
    // Days registered one save each, in one timed pass.
    int consecutiveDays = 366;
    // Fixed iteration counts, so that every repetition does the same work on a table of the same
    // size (a save adds a row; letting the library pick counts would grow the data unevenly).
    int saveIterations = 50;
    int registrationIterations = 1;
    int fetchIterations = 10;
    int roundTripIterations = 500;
    int commitIterations = 50;
    int selectIterations = 10;
    // Each figure is the median of its repetitions, which run interleaved in random order so
    // that a figure and its limits see the same machine: the disk's commit time alone can vary
    // fivefold within a minute when other work shares it. Many short repetitions sample those
    // swings evenly.
    int repetitions = 21;
    // The concurrency table: these counts of clients at once, each cell timed this long, this
    // many times.
    std::vector<int> concurrencyClients{1, 8, 32, 64};
    double concurrencySeconds = 1.0;
    int concurrencyRepetitions = 3;

    static BenchConfig full() { return {}; }
    static BenchConfig quick();
    // Takes the options of kov_bench out of argv, leaving Google Benchmark's own: --quick, and
    // --concurrency-clients=N (once per count) for the concurrency table's counts instead of
    // its own.
    static BenchConfig fromArguments(int& argc, char** argv);
};

}  // namespace kov::bench
