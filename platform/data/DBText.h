// The data-aware label: shows the current row's text of its bound field.
#pragma once

#include <QString>

#include "controls/Label.h"
#include "data/FieldDataLink.h"

class TDataSource;

// The caption is the field's AsString for the current row (the edit buffer while editing); it is
// empty while unbound (no DataField, no data source or dataset, no such field) or closed. It is
// re-read on every announcement of the dataset and whenever the binding changes.
class TDBText : public TLabel {
    KOV_CLASS(TDBText)
public:
    explicit TDBText(TComponent* owner);
    // The caption is the row's value, not the label's name.
    QString OwnName() const override { return QString(); }

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }

private:
    void Reread();

    TFieldDataLink link_;
};
