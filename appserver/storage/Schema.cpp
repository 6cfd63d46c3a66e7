// The table definitions live in schema/*.sql, compiled in as resources.
#include "storage/Schema.h"

#include <algorithm>
#include <iterator>

#include "storage/Database.h"
#include "storage/DayNumber.h"
#include "storage/PortableStatements.h"

// Resources of a static library must be registered by hand, and from the global namespace.
static void registerSchemaResources() {
    // The argument must be the base name of the .qrc file, since Qt derives the initialiser's
    // symbol from it. Running it again is harmless, so create() may be called more than once.
    Q_INIT_RESOURCE(schema);
}

namespace kov::appserver {

namespace {

struct DemoOperator {
    const char* code;
    const char* name;
    const char* active;  // IDOPERATIVO: 'A' active, 'I' inactive
};

// isDemoOperator() compares all three columns with this table, and inserts skip codes already
// stored. Changing a name or a state here therefore makes a database filled with the earlier
// values count as holding rows of its own, and the next demo load is refused.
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

// The screen's own form shows the years 1990 to 2020 (the module shipped beside the package, up
// to 2099), so the demo days lie in its last two years, which both show.
constexpr int kHolidayYears[] = {2019, 2020};

// A day without its year; demoDays() repeats it for each of kHolidayYears.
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

// No operator may have the same day twice here: the second insert would be dropped silently by
// kInsertDay's ON CONFLICT. The row with a null description puts a real NULL in DSFERIOPER.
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
// One probe per table that verify() requires; a further required table needs its own entry.
const SqlStatement kProbes[] = {SqlStatement::portable(portable::kProbeFeriOper),
                                SqlStatement::portable(portable::kProbeOperador)};

const SqlStatement kSomeOperators = SqlStatement::portable(portable::kSomeOperators);
const SqlStatement kSomeDays = SqlStatement::portable(portable::kSomeDays);
// The LIMIT of the two readings above.
constexpr int kDemoRowsBound = 100;

// The null test must come first, because building a string_view from a null pointer is undefined.
SqlValue nullableText(const char* text) {
    return text ? SqlValue::text(std::string_view(text)) : SqlValue::null();
}

// NULL matches only a null pointer: a stored empty text is not the same as a demo day without
// description, so such a row counts as foreign.
bool sameText(std::optional<std::string_view> stored, const char* demo) {
    return stored ? demo && *stored == demo : !demo;
}

// Gives 2 years × 8 holidays + 12 personal days = 28 days. Both the insertion and the check for
// foreign rows use this list, so what is written is also what is recognised later.
QList<DemoDay> demoDays() {
    QList<DemoDay> days;
    for (int year : kHolidayYears) {
        for (const DemoHoliday& holiday : kHolidays)
            days.append({kHolidayOperator, year, holiday.month, holiday.day, holiday.description});
    }
    for (const DemoDay& day : kPersonalDays) days.append(day);
    return days;
}

bool isDemoOperator(const SqlRow& row) {
    return std::any_of(std::begin(kOperators), std::end(kOperators), [&](const DemoOperator& o) {
        return sameText(row.nullableText(0), o.code) && sameText(row.nullableText(1), o.name) &&
               sameText(row.nullableText(2), o.active);
    });
}

// The day is compared as text, because kSomeDays casts DTFERIOPER to text: 15 July 2019 must read
// "2019-07-15". A known date with another description is not a demo day.
bool isDemoDay(const SqlRow& row, const QList<DemoDay>& days) {
    return std::any_of(days.cbegin(), days.cend(), [&](const DemoDay& d) {
        const DayText day = DayNumber::isoText(QDate(d.year, d.month, d.day));
        return sameText(row.nullableText(0), d.code) && row.text(1) == day.view() &&
               sameText(row.nullableText(2), d.description);
    });
}

}  // namespace

// The resources must be registered before executeScript() is given a ":/" path, or the script
// would not be found.
std::optional<StoreFailure> Schema::create(Database& database) {
    registerSchemaResources();
    return database.executeScript(database.backend() == Backend::Sqlite
                                      ? QStringLiteral(":/kov/appserver/schema/sqlite.sql")
                                      : QStringLiteral(":/kov/appserver/schema/postgresql.sql"));
}

// The check and the inserts share one transaction. Each step runs only if those before it
// succeeded, so a refusal, a failed insert or a failed commit all reach the rollback, and the
// first failure is the one returned.
std::optional<StoreFailure> Schema::loadDemoData(Database& database) {
    if (std::optional<StoreFailure> failed = database.begin()) return failed;
    std::optional<StoreFailure> failed = refuseRowsOfItsOwn(database);
    if (!failed) failed = insertDemoOperators(database);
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

// A settings file can name a production database for every server started without its own
// (the installed /etc/kov13000/kov_appserver.conf does): the demo goes only where every row is
// one of its own, which an empty database, or one the demo filled before, satisfies.
std::optional<StoreFailure> Schema::refuseRowsOfItsOwn(Database& database) {
    // Both tables have unique keys, so fewer than 100 rows can be the demo's: 6 operators and 28
    // days now. A reading that reaches the LIMIT must then include a foreign row, and a shorter
    // one has seen the whole table. Demo data growing to 100 rows would break this reasoning, so
    // raise the LIMIT and kDemoRowsBound together.
    static_assert(std::size(kOperators) < kDemoRowsBound &&
                  std::size(kHolidayYears) * std::size(kHolidays) + std::size(kPersonalDays) <
                      kDemoRowsBound);
    bool ownRows = false;
    std::optional<StoreFailure> failed = database.run(
        kSomeOperators, {}, [&](const SqlRow& row) { ownRows = ownRows || !isDemoOperator(row); });
    const QList<DemoDay> days = demoDays();
    // Days are read only when the operators raised no objection; one foreign row is enough to
    // refuse.
    if (!failed && !ownRows) {
        failed = database.run(
            kSomeDays, {}, [&](const SqlRow& row) { ownRows = ownRows || !isDemoDay(row, days); });
    }
    // Without a failure or foreign rows, `failed` is empty here, which lets the load go on.
    if (failed || !ownRows) return failed;
    return StoreFailure{QStringLiteral(
        "--demo-data recusado: o banco de dados já tem operadores ou dias que não são os de "
        "demonstração, e os dados de demonstração só são gravados num banco sem dados "
        "próprios. Inicie o servidor sem --demo-data, ou indique um banco novo com --database.")};
}

// Days already stored are left as they are, so a repeated load adds only the missing ones. The
// first failure ends the loop, and loadDemoData() undoes the days inserted before it.
std::optional<StoreFailure> Schema::insertDemoDays(Database& database) {
    for (const DemoDay& entry : demoDays()) {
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
        // No visitor is needed: the probes select no rows, and only whether the statement runs
        // matters.
        if (database.run(probe, {})) {
            return StoreFailure{
                QStringLiteral("As tabelas FERIOPER e OPERADOR não existem: inicie o servidor com "
                               "--create-schema.")};
        }
    }
    return std::nullopt;
}

}  // namespace kov::appserver
