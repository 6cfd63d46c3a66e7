/*
 * Gathers the days and refusals of one file. A reader calls Add for each day and CheckEntries once
 * after the last, since a second call would record its refusals again.
 */
#include "FileEntry.h"

#include <QHash>
#include <algorithm>

#include "DateText.h"
#include "DescriptionRule.h"

void TFileReading::Add(const TDayOff& day, int line) {
    entries_.append({{day.day, DescriptionRule::OnOneLine(day.description)}, line});
}

void TFileReading::CheckEntries() {
    QHash<QDate, int> firstLine;
    for (const TFileEntry& entry : entries_) {
        if (!DescriptionRule::Fits(entry.day.description))
            Refuse(entry.line, DescriptionRule::TooLong(entry.day.description));
        const auto seen = firstLine.constFind(entry.day.day);
        if (seen != firstLine.constEnd())
            Refuse(entry.line, QStringLiteral("o dia %1 já aparece na linha %2.")
                                   .arg(DateText::Show(entry.day.day))
                                   .arg(*seen));
        else
            firstLine.insert(entry.day.day, entry.line);
    }
}

QStringList TFileReading::Errors() const {
    QList<TError> sorted = errors_;
    // CheckEntries adds its errors after the reader's, so they need sorting; the stable sort keeps
    // errors of one line in the order recorded.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TError& a, const TError& b) { return a.line < b.line; });
    QStringList lines;
    for (const TError& error : sorted)
        lines << QStringLiteral("linha %1: %2").arg(error.line).arg(error.reason);
    return lines;
}

TDayOffList TFileReading::Days() const {
    TDayOffList days;
    for (const TFileEntry& entry : entries_) days.append(entry.day);
    return days;
}
