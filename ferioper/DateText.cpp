/*
 * Parses dates from text and formats them for display. ParseWritten matches slash dates itself and
 * hands any other text to Parse, so what neither accepts ends as an invalid QDate and callers must
 * test isValid().
 */
#include "DateText.h"

#include <QRegularExpression>
#include <QStringList>

namespace DateText {

QDate Parse(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate day = QDate::fromString(trimmed, format);
        if (day.isValid()) return day;
    }
    return {};
}

QDate ParseWritten(const QString& text) {
    static const QRegularExpression dayMonthYear(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch match = dayMonthYear.match(text.trimmed());
    if (!match.hasMatch()) return Parse(text);
    int year = match.captured(3).toInt();
    // Only two digits are shifted: "90" gives 1990 and "89" gives 2089, while "0025" stays the
    // year 25.
    if (match.capturedLength(3) == 2) year += year >= 90 ? 1900 : 2000;
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}

QString Show(QDate day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace DateText
