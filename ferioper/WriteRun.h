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

    // False when an operator's change was refused (the others are still done). A failed call
    // (the server lost) ends the run with ERemoteError, after the summary of what was done.
    bool Run(const QStringList& operators, const TDayOffList& wanted);

private:
    void RunOne(const QString& code, const TDayOffList& wanted);
    void Report(const TOperatorPlan& plan);
    void WarnOutsideScreen(const TDayOffList& days);
    void Summarise();

    TRemoteCalendar& calendar_;
    TConsole& console_;
    TWriteMode mode_;
    QSet<QDate> warned_;
    int operatorsTouched_ = 0;
    int daysIncluded_ = 0;
    int daysKept_ = 0;
    int operatorsFailed_ = 0;
};
