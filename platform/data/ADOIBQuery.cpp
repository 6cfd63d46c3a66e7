/*
 * Runs an SQL query on the general database and copies its whole result into the dataset's rows.
 * SQL text and parameters come from the form resource or from code; OpenCursor binds the
 * parameters, matches result columns to the declared fields by name and stores one normalized
 * value per field.
 */
#include "ADOIBQuery.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "data/Field.h"
#include "data/GeneralDatabase.h"

KOV_REGISTER_COMPONENT(TADOIBQuery)

namespace {

QStringList LinesFromResource(const QJsonValue& value) {
    QStringList lines;
    for (const QJsonValue& line : value.toArray()) lines << line.toString();
    return lines;
}

// Whether ":NAME" stands in the text as a whole placeholder (not as the start of a longer one).
bool UsesPlaceholder(const QString& text, const QString& name) {
    // Case counts here, unlike in FindParam. The name is escaped so that its characters are not
    // read as pattern syntax.
    const QRegularExpression pattern(QLatin1Char(':') + QRegularExpression::escape(name) +
                                     QStringLiteral("(?![A-Za-z0-9_])"));
    return pattern.match(text).hasMatch();
}

}  // namespace

TADOIBQuery::TADOIBQuery(TComponent* owner) : TDataSet(owner) {
    DeclareProperty("SQL", [this](const QJsonValue& v) { SetSQL(LinesFromResource(v)); });
    DeclareProperty("Params", [this](const QJsonValue& v) { SetParamsFromResource(v); });
}

void TADOIBQuery::SetSQL(const QStringList& lines) {
    // The rows of an open query belong to the current text, so the text can change only while the
    // query is closed.
    if (Active()) Fail(QStringLiteral("não é possível alterar o SQL de uma consulta aberta."));
    sql_ = lines;
}

void TADOIBQuery::SetParamsFromResource(const QJsonValue& value) {
    // Replaces the whole list, so pointers and references obtained earlier from FindParam or
    // ParamByName become invalid.
    params_.clear();
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject param = entry.toObject();
        params_.emplace_back(param["Name"].toString(),
                             TParam::TypeFromName(param["DataType"].toString()));
    }
}

TParam* TADOIBQuery::FindParam(const QString& name) {
    for (TParam& param : params_)
        if (param.Name().compare(name, Qt::CaseInsensitive) == 0) return &param;
    return nullptr;
}

TParam& TADOIBQuery::ParamByName(const QString& name) {
    TParam* param = FindParam(name);
    // Fail must not return, since param is dereferenced next.
    if (!param) Fail(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
    return *param;
}

void TADOIBQuery::OpenCursor() {
    const QString text = sql_.join(QLatin1Char('\n'));
    QSqlQuery query(dtmDBGeral::Database());
    // The rows are read once from first to last, so the driver need not keep earlier ones for
    // going back.
    query.setForwardOnly(true);
    auto failed = [this](const QSqlQuery& q) {
        Fail(QStringLiteral("erro ao consultar o banco de dados geral: %1")
                 .arg(q.lastError().text()));
    };
    if (!query.prepare(text)) failed(query);
    for (const TParam& param : params_)
        if (UsesPlaceholder(text, param.Name()))
            query.bindValue(QLatin1Char(':') + param.Name(), param.BoundValue());
    if (!query.exec()) failed(query);

    // For each field, its column in the result (-1: none, the field stays null).
    std::vector<int> columns;
    const QSqlRecord record = query.record();
    // Worked out once, before the rows are read. Fields ID, NOME over a result NOME, ID give
    // columns 1, 0; on duplicate column names the first wins.
    for (const TField* field : Fields()) {
        int column = -1;
        for (int i = 0; i < record.count() && column < 0; ++i)
            if (record.fieldName(i).compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                column = i;
        columns.push_back(column);
    }
    while (query.next()) {
        QVariantList values;
        for (size_t i = 0; i < columns.size(); ++i)
            values << (columns[i] < 0 ? QVariant()
                                      : Fields()[i]->Normalize(query.value(columns[i])));
        Rows().push_back(NewRow(std::move(values)));
    }
    // next() returns false both at the end and on an error, so only this check tells a complete
    // result from one cut short.
    if (query.lastError().isValid()) failed(query);
}
