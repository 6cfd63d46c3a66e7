// The whole days that one field holds across the stored rows of a dataset, counted per day, so
// that the days of a month are found without reading every row.
#pragma once

#include <QVariantList>
#include <QtGlobal>
#include <map>
#include <optional>

class TField;

class TDayIndex {
public:
    TDayIndex(const TField& field, int index) : field_(&field), index_(index) {}

    const TField* Field() const { return field_; }
    // The row's day in this field: the whole-day part of its date-time, none for a null.
    // EConvertError when the value is no date.
    std::optional<qint64> DayOf(const QVariantList& row) const;
    void Add(std::optional<qint64> day);
    void Remove(std::optional<qint64> day);
    // The counted days from first to last, ascending, each with the count of rows that hold it.
    template <class Visit>
    void ForEachBetween(qint64 first, qint64 last, Visit visit) const {
        for (auto it = counts_.lower_bound(first); it != counts_.end() && it->first <= last; ++it)
            visit(it->first, it->second);
    }

private:
    const TField* field_;
    int index_;
    std::map<qint64, int> counts_;
};
