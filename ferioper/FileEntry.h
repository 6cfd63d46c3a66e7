// What a calendar file reader gives: the days it read, each with the line it starts on, and what
// the run's summary should say of the reading; or the reasons it refuses the file, each naming
// its line.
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
    // The description is put on one line (DescriptionRule::OnOneLine).
    void Add(const TDayOff& day, int line);
    void Refuse(int line, const QString& reason) { errors_.append({line, reason}); }
    // Refuses the descriptions over the stored length and the days given twice.
    void CheckEntries();
    // An item for the summary ("eventos cancelados ignorados: 2").
    void Note(const QString& item) { notes_.append(item); }

    bool Refused() const { return !errors_.isEmpty(); }
    // "linha N: motivo", in line order; a file with any is refused as a whole.
    QStringList Errors() const;
    TDayOffList Days() const;
    const QStringList& Notes() const { return notes_; }

private:
    struct TError {
        int line;
        QString reason;
    };
    QList<TFileEntry> entries_;
    QList<TError> errors_;
    QStringList notes_;
};
