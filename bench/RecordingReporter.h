// Google Benchmark's console report, as usual, while each run's time per operation (or its
// error) is handed to the ratio table.
#pragma once

#include <benchmark/benchmark.h>

namespace kov::bench {

class RatioTable;

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter does.
    explicit RecordingReporter(RatioTable& table);
    void ReportRuns(const std::vector<Run>& reports) override;

private:
    RatioTable& m_table;
};

}  // namespace kov::bench
