// The data-aware month calendar: marks every day of its month found in the bound date field of
// any row of the data source's dataset.
#pragma once

#include <QString>
#include <bitset>
#include <utility>

#include "controls/NCalendar.h"
#include "data/FieldDataLink.h"

class TDataSource;

// The marks are the days of the shown month that some row (a row being edited or inserted with
// its current values) holds in DataField, whatever the time of day. None are marked while
// unbound (no DataField, no data source or dataset, no such field) or while the dataset is
// closed. The set is rebuilt on every announcement of the dataset, on every change of binding
// and of the shown date, never on a paint, from the dataset's index of the field's days (so its
// cost does not grow with the rows), and the view is told only when the set changed. While the
// dataset's controls are disabled the marks stay as they were, unless the shown month changes,
// which clears them; the resume marks them anew. The calendar's own date never follows the
// current row, so it never moves the cursor, posts or changes a row.
class TDBCalendar : public TNCalendar {
    KOV_CLASS(TDBCalendar)
public:
    explicit TDBCalendar(TComponent* owner);

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }

    bool IsMarked(int day) const override;
    bool DayMarksKnown() const override;

protected:
    void DateChanged() override { RebuildMarks(); }

private:
    void RebuildMarks();

    TFieldDataLink link_;
    std::bitset<32> marks_;
    // Year and month that marks_ was built for.
    std::pair<int, int> markedMonth_{0, 0};
};
