// The host's local copies of tables of the general database. A refresh is counted per table and
// logged by table name on stderr; rows are never logged.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

class TLocalTableCache {
public:
    void Refresh(const QStringList& tables);
    // How many refreshes the table had; 0 for a table never refreshed.
    int RefreshCount(const QString& table) const;

private:
    std::map<QString, int> refreshes_;
};
