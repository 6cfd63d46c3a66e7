/*
 * Turns the days found in a bound date field into a bit set, one bit per day of the shown month,
 * rebuilt when the link or the date changes and merely read by IsMarked.
 */
#include "DBCalendar.h"

#include "core/ClassRegistry.h"
#include "data/ComponentReference.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

KOV_REGISTER_COMPONENT(TDBCalendar)

TDBCalendar::TDBCalendar(TComponent* owner) : TNCalendar(owner) {
    link_.OnChange = [this] { RebuildMarks(); };
    DeclareProperty("DataSource", [this](const QJsonValue& v) {
        SetDataSource(ResolveReference<TDataSource>(*this, v.toString()));
    });
    DeclareProperty("DataField", [this](const QJsonValue& v) { SetDataField(v.toString()); });
}

bool TDBCalendar::IsMarked(int day) const {
    // The range test comes first because bitset::test throws beyond its size. Bit 0 is unused.
    return day >= 1 && day < int(marks_.size()) && marks_.test(size_t(day));
}

bool TDBCalendar::DayMarksKnown() const {
    const TDataSet* dataSet = link_.DataSet();
    return link_.Field() && dataSet->Active() && !dataSet->ControlsDisabled();
}

void TDBCalendar::RebuildMarks() {
    const TField* field = link_.Field();
    const TDataSet* dataSet = link_.DataSet();
    const std::pair<int, int> shown{Year(), Month()};
    std::bitset<32> marks;
    if (field && dataSet->Active()) {
        // A suspended display is not marked anew: it keeps its marks, unless they were those
        // of another month.
        if (dataSet->ControlsDisabled() && shown == markedMonth_) return;
        if (!dataSet->ControlsDisabled()) {
            const qint64 first = static_cast<qint64>(EncodeDate(Year(), Month(), 1));
            // Day numbers become days of the month: with first at 100, day 104 sets bit 5.
            for (qint64 day : dataSet->DaysBetween(*field, first, first + DaysInMonth() - 1))
                marks.set(size_t(day - first + 1));
        }
    }
    // Recorded even when the marks are equal, since the suspension test above compares against the
    // month last handled.
    markedMonth_ = shown;
    if (marks == marks_) return;
    marks_ = marks;
    MarksChanged();
}
