// Shared pieces of the data-layer tests: an owner for loose components, the operator days
// dataset as the calendar screen declares it, and packet builders.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include "QtPrinters.h"
#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/DateTime.h"

class TClientDataSet;
class TStringField;
class TDateTimeField;

// Owns components made outside a form; deletes them with itself.
class TTestOwner : public TComponent {
    KOV_CLASS(TTestOwner)
public:
    TTestOwner() : TComponent(nullptr) {}
};

// Creates a registered component class by its name, as a resource would, owned by `owner`.
template <class T>
T& Make(TComponent& owner, const QString& name) {
    static const QString className = T(nullptr).ClassName();
    auto* made = dynamic_cast<T*>(CreateComponentOfClass(className, &owner));
    made->SetName(name);
    return *made;
}

struct TDay {
    QString code;
    TDateTime date;
    QString description;
};

// {"fields": CDOPERADOR string 12, DTFERIOPER datetime, DSFERIOPER string 40, "rows": ...}.
QJsonObject FeriOperPacket(const std::vector<TDay>& days);
QJsonArray DayValues(const TDay& day);

// cdsFeriOper with its three persistent fields, owned by the fixture.
class TFeriOper {
public:
    TFeriOper();
    TFeriOper(const TFeriOper&) = delete;
    TFeriOper& operator=(const TFeriOper&) = delete;

    void Load(const std::vector<TDay>& days);
    // The description of every stored row, in order (a row being inserted is not stored yet).
    QStringList Descriptions() const;
    // Edits (or inserts, when `insert`) the current row with the day's values and posts.
    void Write(const TDay& day, bool insert);

    TTestOwner owner;
    TClientDataSet& cds;
    TStringField& code;
    TDateTimeField& date;
    TStringField& description;
};

// Days of the tests: operator 000000000001 in December 2025 and January 2026.
extern const QString kOperator;
TDay Christmas();
TDay NewYear();
TDay Carnival();
