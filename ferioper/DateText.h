// Dates as the tool reads and writes them: DD/MM/AAAA (as the screen shows them) or AAAA-MM-DD.
#pragma once

#include <QDate>
#include <QString>

namespace DateText {

// An invalid date for anything that is not a real day in one of the two forms.
QDate Parse(const QString& text);
// The dates of a file as spreadsheets write them, day before month: the two forms above, D/M/AAAA
// with one or two digits for day and month ("1/5/2025"), and DD/MM/AA with a two-digit year taken
// from 1990 to 2089 (the tool's calendars start in 1990, so "95" is 1995 and "25" is 2025).
QDate ParseWritten(const QString& text);
QString Show(QDate day);

}  // namespace DateText
