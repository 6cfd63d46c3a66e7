// The scenario's own connection to its SQLite file: the fixtures it writes before and while the
// screen runs (operators, days, raw SQL such as a trigger that rejects a row) and the rows it reads
// back to compare. The same file is FERIOPER for the server and OPERADOR for the general database.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QDate;

class TScenarioDatabase {
public:
    explicit TScenarioDatabase(const QString& path);
    ~TScenarioDatabase();
    TScenarioDatabase(const TScenarioDatabase&) = delete;
    TScenarioDatabase& operator=(const TScenarioDatabase&) = delete;

    // Each raises std::runtime_error with the database's reason.
    void AddOperator(const QString& code, const QString& name, bool active);
    void AddDay(const QString& code, const QDate& day, const QString& description);
    void Exec(const QString& sql, const QVariantList& params = {});
    // The operator's days as "date description" lines in date order, the date as stored; a day
    // without a description is its date alone.
    QStringList DaysOf(const QString& code);
    // Every day of every operator as "code date description" lines, by code and date.
    QStringList AllDays();
    // The operator's history rows, in the order the server wrote them, as
    // "date | kind | old description | new description | who" lines (empty parts for none).
    QStringList HistoryOf(const QString& code);

private:
    QList<QStringList> Query(const QString& sql, const QVariantList& params);

    QString connectionName_;
    QSqlDatabase db_;
};
