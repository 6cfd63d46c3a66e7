#include "admin/Backup.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "admin/BackupFile.h"

namespace kov::appserver {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// A busy source (a checkpoint holding its lock) is rare and short: a few retries are enough.
constexpr int kBusyRetries = 50;
constexpr int kRetryPauseMs = 100;

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

std::optional<QString> openConnection(const QString& path, int flags, Connection* connection,
                                      const QString& role) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    connection->reset(raw);
    if (rc != SQLITE_OK)
        return QStringLiteral("Não foi possível abrir %1 (%2): %3")
            .arg(role, path, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return std::nullopt;
}

int copyInOneStep(sqlite3* source, sqlite3* target) {
    for (int attempt = 0;; ++attempt) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) return sqlite3_errcode(target);
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && attempt < kBusyRetries) {
            QThread::msleep(kRetryPauseMs);
            continue;
        }
        return step == SQLITE_DONE ? finish : step;
    }
}

bool integrityOk(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) !=
        SQLITE_OK)
        return false;
    const bool ok =
        sqlite3_step(statement) == SQLITE_ROW &&
        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    return ok;
}

std::optional<QString> copyTo(const QString& databasePath, const QString& partial) {
    Connection source;
    Connection target;
    if (auto failed = openConnection(databasePath, SQLITE_OPEN_READWRITE, &source,
                                     QStringLiteral("o banco de dados")))
        return failed;
    if (auto failed = openConnection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &target,
                                     QStringLiteral("a cópia")))
        return failed;
    const int rc = copyInOneStep(source.get(), target.get());
    if (rc != SQLITE_OK)
        return QStringLiteral("A cópia de %1 falhou: %2")
            .arg(databasePath, QString::fromUtf8(sqlite3_errstr(rc)));
    if (!integrityOk(target.get()))
        return QStringLiteral("A cópia em %1 não passou em PRAGMA integrity_check.").arg(partial);
    return std::nullopt;
}

}  // namespace

std::optional<QString> Backup::write(const QString& databasePath, const QString& file) {
    if (!QFileInfo(databasePath).isFile())
        return QStringLiteral("O banco de dados %1 não existe.").arg(databasePath);
    // Renaming a copy over the live file would leave the server writing to an unlinked inode.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath())
        return QStringLiteral("A cópia deve ir para um arquivo diferente do banco de dados %1.")
            .arg(databasePath);
    const QString partial = BackupFile::partialOf(file);
    QFile::remove(partial);
    if (std::optional<QString> failed = copyTo(databasePath, partial)) {
        QFile::remove(partial);
        return failed;
    }
    return BackupFile::publish(partial, file);
}

}  // namespace kov::appserver
