/*
 * Builds the small dataset the tests share: sample days become a JSON packet, and the packet is
 * loaded into a client dataset whose three fields are created beforehand. Rows are plain arrays,
 * so the column order in DayValues, in the packet's field list and in Descriptions has to stay the
 * same.
 */
#include "DataTestSupport.h"

#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

const QString kOperator = QStringLiteral("000000000001");

TDay Christmas() {
    return {kOperator, EncodeDate(2025, 12, 25), QStringLiteral("Natal")};
}
TDay NewYear() {
    return {kOperator, EncodeDate(2026, 1, 1), QStringLiteral("Ano novo")};
}
TDay Carnival() {
    return {kOperator, EncodeDate(2026, 2, 17), QStringLiteral("Carnaval")};
}

QJsonArray DayValues(const TDay& day) {
    return {day.code, day.date, day.description};
}

QJsonObject FeriOperPacket(const std::vector<TDay>& days) {
    QJsonArray rows;
    for (const TDay& day : days) rows.append(DayValues(day));
    const QJsonArray fields{
        QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
        QJsonObject{{"name", "DTFERIOPER"}, {"type", "datetime"}},
        QJsonObject{{"name", "DSFERIOPER"}, {"type", "string"}, {"size", 40}},
    };
    return {{"fields", fields}, {"rows", rows}};
}

namespace {

template <class T>
T& MakeField(TTestOwner& owner, TClientDataSet& cds, const QString& column, int size) {
    T& field = Make<T>(owner, QStringLiteral("cdsFeriOper") + column);
    field.SetFieldName(column);
    // A size of 0 means the field has none to set, as for the date field.
    if (size > 0) field.SetSize(size);
    field.SetDataSet(&cds);
    return field;
}

}  // namespace

// The owner is declared first in the class, so it exists before the components made here with it.
TFeriOper::TFeriOper()
    : cds(Make<TClientDataSet>(owner, QStringLiteral("cdsFeriOper"))),
      code(MakeField<TStringField>(owner, cds, QStringLiteral("CDOPERADOR"), 12)),
      date(MakeField<TDateTimeField>(owner, cds, QStringLiteral("DTFERIOPER"), 0)),
      description(MakeField<TStringField>(owner, cds, QStringLiteral("DSFERIOPER"), 40)) {}

void TFeriOper::Load(const std::vector<TDay>& days) {
    cds.SetData(FeriOperPacket(days));
}

QStringList TFeriOper::Descriptions() const {
    QStringList all;
    // Index 2 is the description's place in DayValues.
    for (const QJsonValue& row : cds.Data()["rows"].toArray()) all << row.toArray()[2].toString();
    return all;
}

void TFeriOper::Write(const TDay& day, bool insert) {
    // Either call must come first, since fields refuse writes outside edit or insert.
    insert ? cds.Insert() : cds.Edit();
    code.SetAsString(day.code);
    date.SetAsDateTime(day.date);
    description.SetAsString(day.description);
    cds.Post();
}
