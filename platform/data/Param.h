// A named parameter of a query, declared in the query's resource with its data type. Its value
// is always bound to the statement, never written into the SQL text.
#pragma once

#include <QString>
#include <QVariant>

#include "data/DataTypes.h"

class TParam {
public:
    TParam(QString name, TFieldType dataType) : name_(std::move(name)), dataType_(dataType) {}

    const QString& Name() const { return name_; }
    TFieldType DataType() const { return dataType_; }
    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value) { value_ = value; }
    QString AsString() const { return value_.toString(); }
    void SetAsString(const QString& text) { value_ = text; }
    bool IsNull() const { return !value_.isValid(); }

    // The value as bound: its text (an empty text stays an empty string, not NULL); an unset
    // parameter binds a NULL string.
    QVariant BoundValue() const;

    // "ftString", the one type the queries use; EResourceError for any other name.
    static TFieldType TypeFromName(const QString& name);

private:
    QString name_;
    TFieldType dataType_;
    QVariant value_;
};
