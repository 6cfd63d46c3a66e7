// Fields: the columns of a dataset, read and written through the dataset's current row.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

#include "core/Component.h"
#include "core/DateTime.h"
#include "data/DataTypes.h"

namespace kov::wire {
struct PacketField;
}

// A field holds no value of its own: it reads the dataset's current row (the edit buffer while
// the dataset is in edit or insert state) and writes only in those two states. A plain TField
// keeps whatever value it is given; the typed subclasses convert every value to their type.
// A null value is an invalid QVariant.
class TField : public TComponent {
    KOV_CLASS(TField)
public:
    explicit TField(TComponent* owner);
    ~TField() override;

    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // The column title shown to the user; the field name when none is set.
    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Where the value comes from ("FERIOPER.DTFERIOPER"); informative only.
    const QString& Origin() const { return origin_; }

    TDataSet* DataSet() const { return dataSet_; }
    // Attaches the field to the dataset (which must be closed), detaching it from the previous one.
    void SetDataSet(TDataSet* dataSet);
    // Position among the dataset's fields; -1 when detached.
    int Index() const;

    virtual TFieldType DataType() const { return TFieldType::ftUnknown; }

    // The current row's value; null when the dataset is closed or has no current row.
    QVariant Value() const;
    bool IsNull() const { return !Value().isValid(); }
    QString AsString() const { return TextOf(Value()); }
    TDateTime AsDateTime() const { return DateTimeOf(Value()); }

    // Writing raises EDatabaseError unless the dataset is in edit or insert state.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& text) { SetValue(FromText(text)); }
    void SetAsDateTime(TDateTime value) { SetValue(QVariant(value)); }
    void Clear() { SetValue(QVariant()); }

    // Conversions of this field's type, used for rows that are not the current one as well.
    // Converted brings any value into the field's type (EConvertError when it cannot); Normalize
    // is what the field stores of it (a text field also cuts it to Size). Locate compares
    // Converted values, so a longer text never matches a stored one.
    virtual QVariant Converted(const QVariant& value) const;
    virtual QVariant Normalize(const QVariant& value) const { return Converted(value); }
    virtual QString TextOf(const QVariant& value) const;
    virtual TDateTime DateTimeOf(const QVariant& value) const;
    // What SetAsString stores for a text (an empty text is null for non-text fields).
    virtual QVariant FromText(const QString& text) const;

    // The wire form of the field and of its values (data packets and change logs).
    virtual kov::wire::PacketField PacketDescription() const;
    virtual QJsonValue JsonOf(const QVariant& value) const;
    QVariant FromJson(const QJsonValue& value) const { return Normalize(value.toVariant()); }

private:
    friend class TDataSet;

    QString fieldName_;
    QString displayLabel_;
    QString origin_;
    int size_ = 0;
    bool visible_ = true;
    TDataSet* dataSet_ = nullptr;
};
