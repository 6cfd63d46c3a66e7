// A writing command's run over its operators: for each one the days it lacks are included in one
// change log (all or nothing for that operator), the days it has are kept and reported, and at
// the end a summary. With simulation nothing is written, and the same report says what would be.
#pragma once

#include <QSet>
#include <QStringList>

#include "ChangePlan.h"
#include "Console.h"

class TRemoteCalendar;

enum class TWriteMode { Write, Simulate };

class TWriteRun {
public:
    TWriteRun(TRemoteCalendar& calendar, TConsole& console, TWriteMode mode);

    // False when an operator's change was refused (the others are still done), or when a failed
    // call (the server lost) ended the run: then, after the summary of what was done, stderr
    // names the operators done, the one whose save got no answer (in doubt) and those not begun.
    // The notes end the summary ("eventos cancelados ignorados: 2").
    bool Run(const QStringList& operators, const TDayOffList& wanted,
             const QStringList& notes = {});

private:
    void RunOne(const QString& code, const TDayOffList& wanted);
    void ReportInterruption(const QString& reason, const QStringList& operators, qsizetype done);
    void Report(const TOperatorPlan& plan);
    void WarnOutsideScreen(const TDayOffList& days);
    void Summarise(const QStringList& notes);

    TRemoteCalendar& calendar_;
    TConsole& console_;
    TWriteMode mode_;
    QSet<QDate> warned_;
    int operatorsTouched_ = 0;
    int daysIncluded_ = 0;
    int daysKept_ = 0;
    int operatorsFailed_ = 0;
    // The operator whose save is under way; empty between saves.
    QString sending_;
};
