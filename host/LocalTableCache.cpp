#include "LocalTableCache.h"

#include <QTextStream>

void TLocalTableCache::Refresh(const QStringList& tables) {
    QTextStream err(stderr);
    for (const QString& table : tables) {
        ++refreshes_[table];
        err << "cache local atualizado: " << table << '\n';
    }
    err.flush();
}

int TLocalTableCache::RefreshCount(const QString& table) const {
    auto found = refreshes_.find(table);
    return found == refreshes_.end() ? 0 : found->second;
}
