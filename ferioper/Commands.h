// The tool's commands: name, usage line for the help, and the function that runs one with the
// arguments after its name. Each returns the exit code and raises Exception for what it cannot do
// (EUsage for a command line it cannot run).
#pragma once

#include <QStringList>
#include <vector>

class TToolContext;

struct TCommand {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& arguments, TToolContext& context);
};

namespace Commands {

const std::vector<TCommand>& All();
const TCommand* Find(const QString& name);

int Holidays(const QStringList& arguments, TToolContext& context);
int Apply(const QStringList& arguments, TToolContext& context);
int Export(const QStringList& arguments, TToolContext& context);
int Import(const QStringList& arguments, TToolContext& context);
int Copy(const QStringList& arguments, TToolContext& context);
int History(const QStringList& arguments, TToolContext& context);
int Subscription(const QStringList& arguments, TToolContext& context);

}  // namespace Commands
