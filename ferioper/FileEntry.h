// What a calendar file reader gives: the days it read, each with the line it starts on, or the
// reasons it refuses the file, each naming its line.
#pragma once

#include <QList>
#include <QStringList>

#include "DayOff.h"

struct TFileEntry {
    TDayOff day;
    int line = 0;
};

class TFileReading {
public:
    void Add(const TDayOff& day, int line) { entries_.append({day, line}); }
    void Refuse(int line, const QString& reason) { errors_.append({line, reason}); }
    // Refuses the descriptions over the stored length and the days given twice.
    void CheckEntries();

    bool Refused() const { return !errors_.isEmpty(); }
    // "linha N: motivo", in line order; a file with any is refused as a whole.
    QStringList Errors() const;
    TDayOffList Days() const;

private:
    struct TError {
        int line;
        QString reason;
    };
    QList<TFileEntry> entries_;
    QList<TError> errors_;
};
