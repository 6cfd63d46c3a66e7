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
    return day >= 1 && day < int(marks_.size()) && marks_.test(size_t(day));
}

bool TDBCalendar::DayMarksKnown() const {
    const TDataSet* dataSet = link_.DataSet();
    return link_.Field() && dataSet->Active() && !dataSet->ControlsDisabled();
}

void TDBCalendar::RebuildMarks() {
    marks_.reset();
    const TField* field = link_.Field();
    const TDataSet* dataSet = link_.DataSet();
    if (field && dataSet->Active() && !dataSet->ControlsDisabled()) {
        for (const QVariant& value : dataSet->ColumnValues(*field)) {
            if (!value.isValid()) continue;
            int year = 0, month = 0, day = 0;
            DecodeDate(field->DateTimeOf(value), year, month, day);
            if (year == Year() && month == Month()) marks_.set(size_t(day));
        }
    }
    MarksChanged();
}
