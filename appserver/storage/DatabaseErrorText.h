// What a user reads when the database refuses or fails a statement: a Portuguese text of ours for
// each kind of failure the engines report, chosen by the native code (SQLite's extended result
// code, PostgreSQL's SQLSTATE). The engine's own words go to the log, never to the user; only a
// rule of the database itself (a trigger's RAISE) speaks for itself, its text passed on.
#pragma once

#include <QString>

#include "storage/DatabaseUri.h"
#include "storage/common/SqlError.h"

namespace kov::appserver {

class DatabaseErrorText {
public:
    static QString forUser(Backend backend, const SqlError& error);
};

}  // namespace kov::appserver
