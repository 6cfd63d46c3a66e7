// The operators a writing command works on: --para CODIGO[,CODIGO...] (repeatable), each checked
// against OPERADOR, or --todos, every active operator. The options every writing command shares.
#pragma once

#include <QStringList>
#include <vector>

#include "CommandArguments.h"
#include "DayOff.h"

class TToolContext;

namespace Targets {

// The writing options (--para, --todos, --simular) after the command's own.
std::vector<TOptionSpec> WithWriteOptions(std::vector<TOptionSpec> own);

// Runs the write of the days on the operators the arguments name, leaving out `except` (the
// source of a copy), with the notes at the end of the summary; returns the exit code.
int Write(const TCommandArguments& arguments, TToolContext& context, const TDayOffList& days,
          const QString& except = {}, const QStringList& notes = {});

}  // namespace Targets
