// The tool's commands, one table: name, usage line and summary for the help and the man page, the
// options and the number of positional arguments its arguments are read against, and the function
// that runs it. Each returns the exit code and raises Exception for what it cannot do (EUsage for a
// command line it cannot run).
#pragma once

#include <QStringList>
#include <vector>

#include "CommandArguments.h"

class TToolContext;

struct TCommand {
    const char* name;
    const char* usage;    // the name first; a "\n" and blanks before the usage's next line
    const char* summary;  // what it does, in a sentence
    std::vector<TOptionSpec> options;
    int minPositional;
    int maxPositional;
    int (*run)(const TCommandArguments& arguments, TToolContext& context);

    // Reads the arguments after the command's name (EUsage when they do not fit) and runs it.
    int Run(const QStringList& arguments, TToolContext& context) const;
};

namespace Commands {

const std::vector<TCommand>& All();
const TCommand* Find(const QString& name);

int Holidays(const TCommandArguments& arguments, TToolContext& context);
int Apply(const TCommandArguments& arguments, TToolContext& context);
int Export(const TCommandArguments& arguments, TToolContext& context);
int Import(const TCommandArguments& arguments, TToolContext& context);
int Copy(const TCommandArguments& arguments, TToolContext& context);
int History(const TCommandArguments& arguments, TToolContext& context);
int Subscription(const TCommandArguments& arguments, TToolContext& context);

}  // namespace Commands
