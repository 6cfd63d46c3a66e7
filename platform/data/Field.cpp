/*
 * Makes a field a view onto its dataset: reads ask the dataset for the value at the field's
 * position, and writes go through Normalize before the dataset receives them. The base conversions
 * leave a value's type alone, and subclasses override them to impose one.
 */
#include "Field.h"

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "data/ComponentReference.h"
#include "data/DataSet.h"
#include "wire/PacketField.h"

KOV_REGISTER_COMPONENT(TField)

TField::TField(TComponent* owner) : TComponent(owner) {
    DeclareProperty("FieldName", [this](const QJsonValue& v) { SetFieldName(v.toString()); });
    DeclareProperty("DisplayLabel", [this](const QJsonValue& v) { SetDisplayLabel(v.toString()); });
    DeclareProperty("Size", [this](const QJsonValue& v) { SetSize(v.toInt()); });
    DeclareProperty("Visible", [this](const QJsonValue& v) { SetVisible(v.toBool()); });
    DeclareProperty("Origin", [this](const QJsonValue& v) { origin_ = v.toString(); });
    DeclareProperty("DataSet", [this](const QJsonValue& v) {
        SetDataSet(ResolveReference<TDataSet>(*this, v.toString()));
    });
}

TField::~TField() {
    if (dataSet_) dataSet_->DetachField(*this);
}

void TField::SetFieldName(const QString& name) {
    if (name == fieldName_) return;
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(
            QStringLiteral("%1: não é possível renomear um campo de um conjunto de dados aberto.")
                .arg(Name()));
    fieldName_ = name;
}

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Both the dataset being left and the one being joined are checked before anything is
    // detached, so a refusal leaves the binding as it was. Rows keep their values in field order,
    // so changing the fields under loaded rows would put values under the wrong columns.
    for (TDataSet* touched : {dataSet_, dataSet})
        if (touched && touched->Active())
            throw EDatabaseError(QStringLiteral("%1: não é possível alterar os campos de um "
                                                "conjunto de dados aberto.")
                                     .arg(touched->Name()));
    if (dataSet_) dataSet_->DetachField(*this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AttachField(*this);
}

int TField::Index() const {
    if (!dataSet_) return -1;
    const auto& fields = dataSet_->Fields();
    // Searched on each call instead of stored, so the position follows the list: when A, B, C
    // becomes B, C, the index of C goes from 2 to 1.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == this) return static_cast<int>(i);
    return -1;
}

QVariant TField::Value() const {
    // A detached field reads as null, whereas SetValue throws for it.
    return dataSet_ ? dataSet_->FieldValue(Index()) : QVariant();
}

void TField::SetValue(const QVariant& value) {
    if (!dataSet_)
        throw EDatabaseError(
            QStringLiteral("O campo %1 não está ligado a um conjunto de dados.").arg(Name()));
    dataSet_->SetFieldValue(*this, Normalize(value));
}

QVariant TField::Converted(const QVariant& value) const {
    // A variant can be null and still valid, as the one made from a JSON null in FromJson is. It
    // becomes an invalid one here because IsNull and JsonOf test only isValid().
    return value.isNull() ? QVariant() : value;
}

QString TField::TextOf(const QVariant& value) const {
    return value.toString();
}

TDateTime TField::DateTimeOf(const QVariant& value) const {
    // Null gives 0, the same number as 30/12/1899; callers that must tell the two apart need
    // IsNull.
    if (!value.isValid()) return 0;
    if (value.typeId() == QMetaType::QString) return StrToDate(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(
            QStringLiteral("O valor do campo %1 não é uma data.").arg(DisplayLabel()));
    return number;
}

QVariant TField::FromText(const QString& text) const {
    return text;
}

kov::wire::PacketField TField::PacketDescription() const {
    // An unset Size (0) is described as 255, a Size of 40 as 40; size_ itself stays as it is.
    return {fieldName_, kov::wire::PacketField::Type::String, size_ > 0 ? size_ : 255};
}

QJsonValue TField::JsonOf(const QVariant& value) const {
    return value.isValid() ? QJsonValue(TextOf(value)) : QJsonValue(QJsonValue::Null);
}
