/*
 * Converts between day-count doubles, calendar dates and text. Dates pass through QDate, which
 * does the calendar checks. Splitting a value uses floor, so the time fraction is never negative:
 * -1.25 is day -2 plus 0.75, which is 28 December 1899 at 18:00. FormatDateTime writes text, also
 * for DateToStr, and TryStrToDate reads it, also for StrToDate.
 */
#include "DateTime.h"

#include <QStringList>
#include <cmath>

#include "Exceptions.h"

namespace {

const QDate kEpoch(1899, 12, 30);

// Both tables start on Monday, as QDate::dayOfWeek() gives 1 for Monday to 7 for Sunday; the
// lookups subtract 1.
const char* const kWeekdayShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char* const kWeekdayLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                    "sexta-feira",   "sábado",      "domingo"};

QString Padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    const QDate date(year, month, day);
    if (!date.isValid())
        throw EConvertError(
            QStringLiteral("Data inválida: %1/%2/%3").arg(day).arg(month).arg(year));
    return DateFromQDate(date);
}

TDateTime DateFromQDate(const QDate& date) {
    // The epoch itself is day 0: 1 January 1900 gives 2, and 29 December 1899 gives -1.
    return static_cast<double>(kEpoch.daysTo(date));
}

TDateTime DateTimeFromQDateTime(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    return DateFromQDate(dateTime.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}

TDateTime DateOf(TDateTime value) {
    return std::floor(value);
}

bool HasTimePart(TDateTime value) {
    return value != std::floor(value);
}

QDate QDateFromDateTime(TDateTime value) {
    return kEpoch.addDays(static_cast<qint64>(DateOf(value)));
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    QDateFromDateTime(value).getDate(&year, &month, &day);
}

QString DateToStr(TDateTime value) {
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), value);
}

bool TryStrToDate(const QString& text, TDateTime& value) {
    const QStringList parts = text.trimmed().split('/');
    if (parts.size() != 3) return false;
    bool okD = false, okM = false, okY = false;
    const int day = parts[0].toInt(&okD);
    const int month = parts[1].toInt(&okM);
    int year = parts[2].toInt(&okY);
    if (!okD || !okM || !okY) return false;
    // Short years fall in 1950 to 2049: 49 becomes 2049 and 50 becomes 1950. The length of the
    // text decides, so 0049 stays year 49.
    if (parts[2].size() <= 2) year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    // Written only on success, so a failed read leaves the caller's value as it was.
    value = DateFromQDate(date);
    return true;
}

TDateTime StrToDate(const QString& text) {
    TDateTime value = 0;
    if (!TryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return value;
}

QString FormatDateTime(const QString& format, TDateTime value) {
    const QDate date = QDateFromDateTime(value);
    // Rounded to the millisecond, as a binary fraction seldom holds a time exactly; cut off
    // instead, 12:00:01 could print as 12:00:00.
    const int msecs = static_cast<int>(std::llround((value - DateOf(value)) * 86400000.0));
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecs % 86400000);
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // Quoted text is copied without its quotes; with no closing quote, the rest of the format
        // counts as text.
        if (c == '"' || c == '\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Equal letters are taken together, whatever their case, and the length of the run picks
        // the form: for the 5th, d gives 5, dd gives 05 and ddd the short weekday name.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c.toLower()) ++run;
        switch (c.toLower().unicode()) {
            case 'y':
                out += run >= 3 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
                break;
            // This is the month even next to hours; minutes are written with n.
            case 'm':
                out += run >= 2 ? Padded(date.month(), 2) : QString::number(date.month());
                break;
            case 'd':
                if (run >= 4)
                    out += QString::fromUtf8(kWeekdayLong[date.dayOfWeek() - 1]);
                else if (run == 3)
                    out += QString::fromUtf8(kWeekdayShort[date.dayOfWeek() - 1]);
                else
                    out += run == 2 ? Padded(date.day(), 2) : QString::number(date.day());
                break;
            case 'h':
                out += run >= 2 ? Padded(time.hour(), 2) : QString::number(time.hour());
                break;
            case 'n':
                out += run >= 2 ? Padded(time.minute(), 2) : QString::number(time.minute());
                break;
            case 's':
                out += run >= 2 ? Padded(time.second(), 2) : QString::number(time.second());
                break;
            default:
                out += QString(run, c);
                break;
        }
        i += run;
    }
    return out;
}
