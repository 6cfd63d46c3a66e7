// A positional argument of a late-bound remote call, with its wire type.
#pragma once

#include <QJsonValue>
#include <QString>

#include "core/DateTime.h"

class TRemoteArg {
public:
    static TRemoteArg Text(const QString& text) { return TRemoteArg(QJsonValue(text), nullptr); }
    static TRemoteArg Date(TDateTime date);
    // The server's final value is written back into the caller's variable when the call returns.
    static TRemoteArg DateRef(TDateTime& date);
    // Any value as it is (a change log, for instance).
    static TRemoteArg Variant(const QJsonValue& value) { return TRemoteArg(value, nullptr); }

    const QJsonValue& Json() const { return json_; }
    TDateTime* Reference() const { return reference_; }

private:
    TRemoteArg(QJsonValue json, TDateTime* reference)
        : json_(std::move(json)), reference_(reference) {}

    QJsonValue json_;
    TDateTime* reference_;
};
