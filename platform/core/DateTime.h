// Date-time values as the forms and the wire carry them: days since 30 December 1899, with the
// time of day as the fraction. The short date format is "dd/mm/yyyy".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

using TDateTime = double;

// The day count of a date; an invalid date raises EConvertError.
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
TDateTime DateFromQDate(const QDate& date);
TDateTime DateTimeFromQDateTime(const QDateTime& dateTime);
// The calendar day of the value (its whole-day part).
QDate QDateFromDateTime(TDateTime value);
// The whole-day part, for values before and after the epoch alike.
TDateTime DateOf(TDateTime value);
bool HasTimePart(TDateTime value);

// "dd/mm/yyyy".
QString DateToStr(TDateTime value);
// Reads "dd/mm/yyyy" (also with one-digit day and month, and two-digit years); raises
// EConvertError.
TDateTime StrToDate(const QString& text);
// Whether the text is a valid date in the short format.
bool TryStrToDate(const QString& text, TDateTime& value);

// Delphi-style format: y, yy, yyyy, m, mm, d, dd, ddd, dddd, h, hh, n, nn, s, ss, "/" and ":",
// and text in quotes; letters are matched without regard to case.
QString FormatDateTime(const QString& format, TDateTime value);
