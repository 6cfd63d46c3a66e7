// The arguments of one command (what follows its name), read against the options and the number
// of positional arguments that the command declares. Every text is Portuguese.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <vector>

#include "core/Exceptions.h"

// A command line the tool cannot run; the message says why (exit code 2).
class EUsage : public Exception {
public:
    using Exception::Exception;
};

struct TOptionSpec {
    const char* name;
    const char* value;  // empty for a flag
    const char* description;
};

QCommandLineOption ToOption(const TOptionSpec& option);

class TCommandArguments {
public:
    // Raises EUsage for an unknown option, a missing value, or too few or too many positional
    // arguments.
    TCommandArguments(const QString& command, const std::vector<TOptionSpec>& options,
                      int minPositional, int maxPositional, const QStringList& arguments);

    const QString& Command() const { return command_; }
    bool IsSet(const char* name) const { return parser_.isSet(QLatin1String(name)); }
    QString Value(const char* name) const { return parser_.value(QLatin1String(name)); }
    // Every value of a repeatable option, each also split at commas.
    QStringList List(const char* name) const;
    const QStringList& Positional() const { return positional_; }

    // The text as a year from `first` to 9999, the option's value as a day, or a required
    // option's value; EUsage when it is not one.
    int Year(const QString& text, int first) const;
    QDate Day(const char* name) const;
    QString Required(const char* name) const;

private:
    QString command_;
    QCommandLineParser parser_;
    QStringList positional_;
};
