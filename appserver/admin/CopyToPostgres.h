// kov_appserver --copy-to URI: moves a SQLite deployment to PostgreSQL. Every table of the
// SQLite file is copied into the PostgreSQL database, whose tables the server has created, in one
// PostgreSQL transaction, from one SQLite snapshot.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kov::appserver {

class CopyToPostgres {
public:
    // A row whose key the target already holds is kept as it is (so a table that the target's
    // own set-up filled, like a schema version, copies cleanly); then each table's count in the
    // target must equal the source's, or nothing is written. `copied` gets "TABELA: N linhas" per
    // table. A Portuguese reason on failure; texts from the databases never quote a row.
    // Connects to the target and says, in Portuguese, why that fails: a database of that name
    // missing on a server that answers is named as such.
    static std::optional<QString> checkTarget(const QString& postgresUri);
    static std::optional<QString> run(const QString& sqlitePath, const QString& postgresUri,
                                      QStringList* copied);
};

}  // namespace kov::appserver
