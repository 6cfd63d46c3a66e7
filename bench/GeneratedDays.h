// The generated calendars: which codes, days and descriptions the loaded table and the
// benchmarks' saves use.
#pragma once

#include <QDate>
#include <QString>

namespace kov::bench::GeneratedDays {

// The code of operator n as stored: twelve digits, zero-padded. The loaded operators are 1..N;
// operators that the benchmarks write to are numbered from kFirstWriter on, so that a save never
// meets a loaded row.
QString operatorCode(long long n);
constexpr long long kFirstWriter = 900000000000LL;
// Day n (0-based) of every generated calendar.
QDate day(int n);
// A description from a short list of real ones, varied by day so that rows differ in size.
QString description(int n);

}  // namespace kov::bench::GeneratedDays
