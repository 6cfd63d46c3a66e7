/*
 * Looks the field up by name on each call, so no field pointer is kept that could outlive its
 * field.
 */
#include "FieldDataLink.h"

#include "data/DataSet.h"

void TFieldDataLink::SetFieldName(const QString& name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    Changed();
}

TField* TFieldDataLink::Field() const {
    const TDataSet* dataSet = DataSet();
    return dataSet && !fieldName_.isEmpty() ? dataSet->FindField(fieldName_) : nullptr;
}

void TFieldDataLink::Changed() {
    if (OnChange) OnChange();
}
