// The table definitions live in schema/*.sql, compiled in as resources.
#include "Schema.h"

#include <QSqlQuery>

#include "Database.h"

// Resources of a static library must be registered by hand, and from the global namespace.
static void registerSchemaResources() {
    // Without this call the linker may drop the resource data of a static library, and the ":/kov"
    // paths in create() would not open. Repeating it is harmless.
    Q_INIT_RESOURCE(schema);
}

namespace kov::appserver {

namespace {

struct DemoOperator {
    const char* code;
    const char* name;
    const char* active;  // IDOPERATIVO: 'A' active, 'I' inactive
};

// The texts are UTF-8 and go through QString::fromUtf8 when bound. The codes used in kDays must
// appear here, so that the demo days belong to known operators.
constexpr DemoOperator kOperators[] = {
    {"000000000001", "Administrador do Sistema", "A"},
    {"000000000002", "João da Silva", "A"},
    {"000000000003", "Maria da Conceição Araújo", "A"},
    {"000000000004", "José Antônio Gonçalves", "I"},
    {"000000000005", "Ana Lúcia Brandão", "A"},
    {"000000000006", "Sérgio Müller Peçanha", "I"},
};

// Has no year, because loadDemoData repeats the table for two of them. An entry must exist in
// both: 29 February would give an invalid QDate, and so an empty text, in a common year.
struct DemoDay {
    const char* code;
    int month;
    int day;
    const char* description;  // null: a day marked without description
};

constexpr DemoDay kDays[] = {
    {"000000000001", 1, 1, "Confraternização Universal"},
    {"000000000001", 4, 21, "Tiradentes"},
    {"000000000001", 5, 1, "Dia do Trabalho"},
    {"000000000001", 9, 7, "Independência do Brasil"},
    {"000000000001", 10, 12, "Nossa Senhora Aparecida"},
    {"000000000001", 11, 2, "Finados"},
    {"000000000001", 11, 15, "Proclamação da República"},
    {"000000000001", 12, 25, "Natal"},
    {"000000000002", 7, 14, "Férias"},
    {"000000000002", 7, 15, "Férias"},
    {"000000000002", 7, 16, nullptr},
    {"000000000003", 2, 20, "Licença médica"},
};

// ON CONFLICT lets the demo data be loaded again at a later start: rows already present keep their
// values, even edited ones.
const char kInsertOperator[] =
    "INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDOPERATIVO) VALUES (?, ?, ?) "
    "ON CONFLICT (CDOPERADOR) DO NOTHING";
const char kInsertDay[] =
    "INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?) "
    "ON CONFLICT (CDOPERADOR, DTFERIOPER) DO NOTHING";

}  // namespace

std::optional<StoreFailure> Schema::create(Database& database) {
    registerSchemaResources();
    return database.executeScript(database.backend() == Backend::Sqlite
                                      ? QStringLiteral(":/kov/appserver/schema/sqlite.sql")
                                      : QStringLiteral(":/kov/appserver/schema/postgresql.sql"));
}

// All rows go in within one transaction. With today in 2025 the twelve entries of kDays are
// inserted for 2025 and 2026, at most 24 days; days already stored are skipped.
std::optional<StoreFailure> Schema::loadDemoData(Database& database, QDate today) {
    if (std::optional<StoreFailure> failed = database.begin()) return failed;
    std::optional<StoreFailure> failed = insertDemoOperators(database);
    for (int year : {today.year(), today.year() + 1}) {
        // From here on the first failure is kept and the steps after it are skipped, so the caller
        // sees the original cause.
        if (!failed) failed = insertDemoDays(database, year);
    }
    if (!failed) failed = database.commit();
    // Covers failed inserts and a failed commit alike. A failed begin has already returned above.
    if (failed) database.rollback();
    return failed;
}

std::optional<StoreFailure> Schema::insertDemoOperators(Database& database) {
    // One query object serves all the rows of the loop, with new values bound on each pass.
    QSqlQuery query = database.newQuery();
    for (const DemoOperator& entry : kOperators) {
        const QVariantList values{QString::fromUtf8(entry.code), QString::fromUtf8(entry.name),
                                  QString::fromUtf8(entry.active)};
        if (std::optional<StoreFailure> failed = database.execute(query, kInsertOperator, values)) {
            return failed;
        }
    }
    return std::nullopt;
}

std::optional<StoreFailure> Schema::insertDemoDays(Database& database, int year) {
    QSqlQuery query = database.newQuery();
    for (const DemoDay& entry : kDays) {
        const QVariant description = entry.description
                                         ? QVariant(QString::fromUtf8(entry.description))
                                         : QVariant(QMetaType::fromType<QString>());
        // The day is bound as ISO text, as FeriOperStore does: month 7, day 14 and year 2025 give
        // "2025-07-14".
        const QVariantList values{QString::fromUtf8(entry.code),
                                  QDate(year, entry.month, entry.day).toString(Qt::ISODate),
                                  description};
        if (std::optional<StoreFailure> failed = database.execute(query, kInsertDay, values))
            return failed;
    }
    return std::nullopt;
}

// WHERE 1 = 0 makes the database resolve table and column without returning rows, so the check
// costs the same on a full table. execute yields a value only on failure, and whichever of the two
// queries fails, the caller gets the hint about --create-schema.
std::optional<StoreFailure> Schema::verify(Database& database) {
    QSqlQuery query = database.newQuery();
    for (const char* sql : {"SELECT CDOPERADOR FROM FERIOPER WHERE 1 = 0",
                            "SELECT CDOPERADOR FROM OPERADOR WHERE 1 = 0"}) {
        if (database.execute(query, QLatin1String(sql), {})) {
            return StoreFailure{
                QStringLiteral("As tabelas FERIOPER e OPERADOR não existem: inicie o servidor com "
                               "--create-schema.")};
        }
    }
    return std::nullopt;
}

}  // namespace kov::appserver
