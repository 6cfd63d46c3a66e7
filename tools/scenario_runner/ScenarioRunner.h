// Runs one scenario file from start to end: parses it, builds a fresh world for it (database,
// server, session, general database, robot, main form, package), runs it, tears the world down
// and reports. Exit codes: 0 passed, 1 an expectation failed, 2 malformed scenario, 3 the world
// could not be built (server or package missing, unreadable file).
#pragma once

#include <QString>

namespace ScenarioRunner {

enum ExitCode { Passed = 0, Failed = 1, Malformed = 2, CannotRun = 3, Skipped = 4 };

// Reports on standard error ("FILE:LINE: expected ..., saw ...") and, when it passed, on standard
// output. Needs a QCoreApplication.
int Run(const QString& path);

}  // namespace ScenarioRunner
