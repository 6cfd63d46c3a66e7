// Creation of the tables, the demo data, and the start-up check that the tables are there.
#pragma once

#include <QDate>
#include <optional>

#include "storage/StoreFailure.h"

namespace kov::appserver {

class Database;

class Schema {
public:
    // Creates FERIOPER and OPERADOR when missing; existing tables and rows are left alone.
    static std::optional<StoreFailure> create(Database& database);
    // A few active and inactive operators and some marked days in `today`'s year and the next.
    // Refused, writing nothing, when the database holds an operator or a day that is not one of
    // the demo's; loading twice changes nothing.
    static std::optional<StoreFailure> loadDemoData(Database& database);
    static std::optional<StoreFailure> verify(Database& database);

private:
    static std::optional<StoreFailure> refuseRowsOfItsOwn(Database& database);
    static std::optional<StoreFailure> insertDemoOperators(Database& database);
    static std::optional<StoreFailure> insertDemoDays(Database& database);
};

}  // namespace kov::appserver
