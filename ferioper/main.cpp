// kov_ferioper: the administrator's tool for the operators' non-working days.
#include <unistd.h>

#include <QCoreApplication>
#include <QTextStream>

#include "CommandArguments.h"
#include "Commands.h"
#include "ToolCommandLine.h"
#include "ToolContext.h"

namespace {

constexpr int kUsageExit = 2;

// The streams are declared outside the try block because the handlers still write to them after
// the context has been destroyed by the unwinding.
int Run(const TToolCommandLine& line) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    TConsole console{out, err, ::isatty(STDERR_FILENO) == 1};
    try {
        TToolContext context(line.session, console);
        // Find cannot come back empty here: Parse accepted the command through the same lookup.
        return Commands::Find(line.command)->Run(line.arguments, context);
    } catch (const EUsage& e) {
        // A command's own bad arguments end with the same code and hint as a line that Parse
        // refuses.
        err << e.Message() << "\nUse --help para ver os comandos.\n";
        return kUsageExit;
    } catch (const Exception& e) {
        // Puts out what the command had already reported before the error that ended it.
        out.flush();
        err << e.Message() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kov_ferioper"));
    TToolCommandLine line;
    QString error;
    if (!line.Parse(THostOptions::ArgumentsOf(argc, argv), error)) {
        QTextStream(stderr) << error << "\nUse --help para ver os comandos.\n";
        return kUsageExit;
    }
    // Answered before any context exists, so help needs no token file, database or server.
    if (line.help) {
        QTextStream(stdout) << TToolCommandLine::HelpText();
        return 0;
    }
    return Run(line);
}
