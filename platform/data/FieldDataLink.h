// The link of a control that shows one field: it names the field and calls back on every
// announcement and every change of binding, so the control re-reads what it shows.
#pragma once

#include <QString>
#include <functional>

#include "data/DataLink.h"

class TFieldDataLink : public TDataLink {
public:
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // The named field of the dataset; null when unbound (no name, no data source or dataset,
    // or the dataset has no such field).
    TField* Field() const;

    std::function<void()> OnChange;

protected:
    void StateChanged() override { Changed(); }
    void DataSetChanged() override { Changed(); }
    void RecordChanged(TField*) override { Changed(); }

private:
    void Changed();

    QString fieldName_;
};
