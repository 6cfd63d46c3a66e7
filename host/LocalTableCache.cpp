#include "LocalTableCache.h"

#include <QLoggingCategory>

namespace {

// Off by default, so that a save prints nothing on the terminal; QT_LOGGING_RULES=
// "kov.host.cache.info=true" (or the desktop's journal) shows each refresh.
Q_LOGGING_CATEGORY(lcCache, "kov.host.cache", QtWarningMsg)

}  // namespace

void TLocalTableCache::Refresh(const QStringList& tables) {
    for (const QString& table : tables) {
        ++refreshes_[table];
        qCInfo(lcCache).noquote() << "cache local atualizado:" << table;
    }
}

int TLocalTableCache::RefreshCount(const QString& table) const {
    auto found = refreshes_.find(table);
    return found == refreshes_.end() ? 0 : found->second;
}
