/*
 * Goes over the runs first to feed the table, then hands the whole list to the base class, which
 * prints it, aggregates included.
 */
#include "RecordingReporter.h"

#include <unistd.h>

#include "RatioTable.h"

namespace kov::bench {

RecordingReporter::RecordingReporter(RatioTable& table)
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), m_table(table) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        // Aggregates (mean, median, ...) are the library's; the table takes its own median.
        if (run.run_type != Run::RT_Iteration) continue;
        const std::string& name = run.run_name.function_name;
        // GetAdjustedRealTime() is in the run's own unit, so it is divided back to seconds: 12.5
        // us / 1e6 = 0.0000125 s.
        if (run.error_occurred)
            m_table.recordFailure(name, run.error_message);
        else
            m_table.record(
                name, run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
    ConsoleReporter::ReportRuns(reports);
}

}  // namespace kov::bench
