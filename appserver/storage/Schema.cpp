// The table definitions live in schema/*.sql, compiled in as resources.
#include "storage/Schema.h"

#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/PortableStatements.h"

// Resources of a static library must be registered by hand, and from the global namespace.
static void registerSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace kov::appserver {

namespace {

struct DemoOperator {
    const char* code;
    const char* name;
    const char* active;  // IDOPERATIVO: 'A' active, 'I' inactive
};

constexpr DemoOperator kOperators[] = {
    {"000000000001", "Administrador do Sistema", "A"},
    {"000000000002", "João da Silva", "A"},
    {"000000000003", "Maria da Conceição Araújo", "A"},
    {"000000000004", "José Antônio Gonçalves", "I"},
    {"000000000005", "Ana Lúcia Brandão", "A"},
    {"000000000006", "Sérgio Müller Peçanha", "I"},
};

struct DemoDay {
    const char* code;
    int year;
    int month;
    int day;
    const char* description;  // null: a day marked without description
};

// The screen shows the years 1990 to 2020, so the demo days lie in its last two years.
constexpr int kHolidayYears[] = {2019, 2020};

struct DemoHoliday {
    int month;
    int day;
    const char* description;
};

constexpr DemoHoliday kHolidays[] = {
    {1, 1, "Confraternização Universal"},
    {4, 21, "Tiradentes"},
    {5, 1, "Dia do Trabalho"},
    {9, 7, "Independência do Brasil"},
    {10, 12, "Nossa Senhora Aparecida"},
    {11, 2, "Finados"},
    {11, 15, "Proclamação da República"},
    {12, 25, "Natal"},
};

// The holidays go to the administrator; the others get personal days and a vacation range.
constexpr const char* kHolidayOperator = "000000000001";

constexpr DemoDay kPersonalDays[] = {
    {"000000000002", 2019, 7, 15, "Férias"},
    {"000000000002", 2019, 7, 16, "Férias"},
    {"000000000002", 2019, 7, 17, "Férias"},
    {"000000000002", 2019, 7, 18, "Férias"},
    {"000000000002", 2019, 7, 19, "Férias"},
    {"000000000002", 2020, 3, 9, nullptr},
    {"000000000003", 2019, 2, 20, "Licença médica"},
    {"000000000003", 2020, 6, 12, "Doação de sangue"},
    {"000000000005", 2020, 1, 6, "Férias"},
    {"000000000005", 2020, 1, 7, "Férias"},
    {"000000000005", 2020, 1, 8, "Férias"},
    {"000000000005", 2020, 12, 24, "Véspera de Natal"},
};

const SqlStatement kInsertOperator = SqlStatement::portable(portable::kInsertOperator);
const SqlStatement kInsertDay = SqlStatement::portable(portable::kInsertDay);
const SqlStatement kProbes[] = {SqlStatement::portable(portable::kProbeFeriOper),
                                SqlStatement::portable(portable::kProbeOperador)};

SqlValue nullableText(const char* text) {
    return text ? SqlValue::text(std::string_view(text)) : SqlValue::null();
}

}  // namespace

std::optional<StoreFailure> Schema::create(Database& database) {
    registerSchemaResources();
    return database.executeScript(database.backend() == Backend::Sqlite
                                      ? QStringLiteral(":/kov/appserver/schema/sqlite.sql")
                                      : QStringLiteral(":/kov/appserver/schema/postgresql.sql"));
}

std::optional<StoreFailure> Schema::loadDemoData(Database& database) {
    if (std::optional<StoreFailure> failed = database.begin()) return failed;
    std::optional<StoreFailure> failed = insertDemoOperators(database);
    if (!failed) failed = insertDemoDays(database);
    if (!failed) failed = database.commit();
    if (failed) database.rollback();
    return failed;
}

std::optional<StoreFailure> Schema::insertDemoOperators(Database& database) {
    for (const DemoOperator& entry : kOperators) {
        if (std::optional<StoreFailure> failed = database.run(
                kInsertOperator,
                {nullableText(entry.code), nullableText(entry.name), nullableText(entry.active)})) {
            return failed;
        }
    }
    return std::nullopt;
}

std::optional<StoreFailure> Schema::insertDemoDays(Database& database) {
    QList<DemoDay> days;
    for (int year : kHolidayYears) {
        for (const DemoHoliday& holiday : kHolidays)
            days.append({kHolidayOperator, year, holiday.month, holiday.day, holiday.description});
    }
    for (const DemoDay& day : kPersonalDays) days.append(day);
    for (const DemoDay& entry : days) {
        const DayText day = DayNumber::isoText(QDate(entry.year, entry.month, entry.day));
        if (std::optional<StoreFailure> failed =
                database.run(kInsertDay, {nullableText(entry.code), SqlValue::text(day.view()),
                                          nullableText(entry.description)})) {
            return failed;
        }
    }
    return std::nullopt;
}

std::optional<StoreFailure> Schema::verify(Database& database) {
    for (const SqlStatement& probe : kProbes) {
        if (database.run(probe, {})) {
            return StoreFailure{
                QStringLiteral("As tabelas FERIOPER e OPERADOR não existem: inicie o servidor com "
                               "--create-schema.")};
        }
    }
    return std::nullopt;
}

}  // namespace kov::appserver
