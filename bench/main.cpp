// kov_bench: runs every benchmark on SQLite, and on PostgreSQL when KOV_TEST_PG_URI names one,
// then prints each figure beside its limit. Options: --quick (a tiny run), and Google
// Benchmark's own (--benchmark_filter=...). Exit code 1 when a step failed to run, never for a
// missed ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "BackendBench.h"
#include "BenchConfig.h"
#include "BenchStore.h"
#include "RatioTable.h"
#include "RecordingReporter.h"

using namespace kov::bench;

namespace {

// Repetitions of different benchmarks interleave unless the command line says otherwise.
std::vector<char*> withDefaultFlags(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    const bool given = std::any_of(arguments.begin() + 1, arguments.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!given) arguments.insert(arguments.begin() + 1, interleave);
    arguments.push_back(nullptr);
    return arguments;
}

std::vector<std::unique_ptr<BackendBench>> prepareBackends(const BenchConfig& config) {
    std::vector<std::unique_ptr<BackendBench>> backends;
    backends.push_back(std::make_unique<BackendBench>(BenchStore::sqlite(), config));
    const QString postgres = qEnvironmentVariable("KOV_TEST_PG_URI");
    if (postgres.isEmpty())
        std::cout << "KOV_TEST_PG_URI is not set: PostgreSQL is not measured.\n";
    else
        backends.push_back(std::make_unique<BackendBench>(BenchStore::postgres(postgres), config));
    return backends;
}

}  // namespace

int main(int argc, char** argv) {
    const BenchConfig config = BenchConfig::fromArguments(argc, argv);
    std::vector<char*> arguments = withDefaultFlags(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
    // The client waits for answers in a local event loop, as it does in the host.
    QCoreApplication application(count, arguments.data());

    RatioTable table;
    std::vector<std::unique_ptr<BackendBench>> backends;
    try {
        backends = prepareBackends(config);
    } catch (const std::exception& e) {
        std::cerr << "kov_bench: " << e.what() << '\n';
        return 1;
    }
    for (const std::unique_ptr<BackendBench>& backend : backends) backend->registerAll(table);
    RecordingReporter reporter(table);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    table.print(std::cout);
    bool concurrencyFailed = false;
    for (const std::unique_ptr<BackendBench>& backend : backends) {
        try {
            backend->runConcurrency(std::cout);
        } catch (const std::exception& e) {
            std::cerr << "kov_bench: concurrency: " << e.what() << '\n';
            concurrencyFailed = true;
        }
    }
    return table.anyFailure() || concurrencyFailed ? 1 : 0;
}
