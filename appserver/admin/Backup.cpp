/*
 * Copies a SQLite database into a partial file beside the destination, verifies it and hands it to
 * BackupFile to be put in place. write() checks the paths and clears leftovers of an earlier run,
 * then copyTo() opens both connections, copies and checks. Those connections close when copyTo()
 * returns, so the file is complete and released before the rename. SQLite's errors pass through
 * copyFailure(), which logs the code and picks the text for the administrator.
 */
#include "admin/Backup.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "admin/BackupFile.h"
#include "base/Log.h"

namespace kov::appserver {

namespace {

constexpr int kBusyTimeoutMs = 10000;
// A busy source (a checkpoint holding its lock) is rare and short: a few retries are enough.
constexpr int kBusyRetries = 50;
// Fifty retries at this pause sleep for 5 seconds at most, on top of the busy timeout SQLite
// applies by itself.
constexpr int kRetryPauseMs = 100;

// SQLite's own words go to the log; the administrator reads ours.
QString copyFailure(int code, const char* engineText, const QString& file) {
    qCWarning(lcAppServer).noquote()
        << "backup into" << file << "failed, SQLite code" << QByteArray::number(code) + ':'
        << QString::fromUtf8(engineText);
    // The low byte is the primary result code and extended codes add detail above it:
    // SQLITE_IOERR_WRITE, 778, masks to 10, which is SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return QStringLiteral(
                       "Disco cheio ao gravar a cópia em %1: libere espaço ou indique outra "
                       "pasta. Nenhum arquivo da cópia ficou lá.")
                .arg(file);
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
            return QStringLiteral(
                       "Não foi possível criar a cópia em %1: sem permissão de escrita na pasta.")
                .arg(file);
        case SQLITE_IOERR:
            return QStringLiteral(
                       "Erro de disco ao gravar a cópia em %1. Nenhum arquivo da cópia ficou lá.")
                .arg(file);
    }
    return QStringLiteral(
               "A cópia em %1 falhou (código %2 do SQLite). Nenhum arquivo da cópia "
               "ficou lá.")
        .arg(file)
        .arg(code);
}

// The partial copy and whatever journal SQLite kept beside it.
void removePartial(const QString& partial) {
    // The empty suffix stands for the partial file itself. Removing a file that is not there only
    // returns false, which is ignored.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(partial + QLatin1String(suffix));
}

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// `file` is what a failure names: the copy the administrator asked for, or the database.
std::optional<QString> openConnection(const QString& path, int flags, Connection* connection,
                                      const QString& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite can hand back a handle even when opening fails, and that handle must be closed too,
    // so ownership is taken before the code is checked.
    connection->reset(raw);
    if (rc != SQLITE_OK) return copyFailure(rc, sqlite3_errstr(rc), file);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return std::nullopt;
}

int copyInOneStep(sqlite3* source, sqlite3* target) {
    for (int attempt = 0;; ++attempt) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        // When no backup object can be made, SQLite leaves the error on the target connection, not
        // on the source.
        if (!backup) return sqlite3_errcode(target);
        // A negative page count copies all the remaining pages in this call.
        const int step = sqlite3_backup_step(backup, -1);
        // Frees the backup object whatever the step returned, so it has to run before a retry
        // makes a new one.
        const int finish = sqlite3_backup_finish(backup);
        if ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && attempt < kBusyRetries) {
            QThread::msleep(kRetryPauseMs);
            continue;
        }
        // A complete step returns SQLITE_DONE rather than SQLITE_OK, so the code of the finish is
        // the answer then; otherwise the step's own error is.
        return step == SQLITE_DONE ? finish : step;
    }
}

// A sound database answers with the single row "ok", while a damaged one describes a problem in
// its first row, so one row is enough. A failure to prepare or step counts as not sound.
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

std::optional<QString> copyTo(const QString& databasePath, const QString& partial,
                              const QString& file) {
    Connection source;
    Connection target;
    // Without SQLITE_OPEN_CREATE a source that has vanished is an error, not a new empty database.
    if (auto failed = openConnection(databasePath, SQLITE_OPEN_READWRITE, &source, databasePath))
        return failed;
    if (auto failed =
            openConnection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &target, file))
        return failed;
    const int rc = copyInOneStep(source.get(), target.get());
    if (rc != SQLITE_OK) return copyFailure(rc, sqlite3_errstr(rc), file);
    if (!integrityOk(target.get()))
        return QStringLiteral("A cópia em %1 não passou em PRAGMA integrity_check.").arg(partial);
    return std::nullopt;
}

}  // namespace

std::optional<QString> Backup::write(const QString& databasePath, const QString& file) {
    // The check below relies on this one: a destination that does not exist yet has an empty
    // canonical path, which cannot equal that of an existing database.
    if (!QFileInfo(databasePath).isFile())
        return QStringLiteral("O banco de dados %1 não existe.").arg(databasePath);
    // Renaming a copy over the live file would leave the server writing to an unlinked inode.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath())
        return QStringLiteral("A cópia deve ir para um arquivo diferente do banco de dados %1.")
            .arg(databasePath);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("A pasta %1 não existe: crie-a ou indique outra para a cópia.")
            .arg(folder);
    const QString partial = BackupFile::partialOf(file);
    // A partial file left by an interrupted run would otherwise be opened as the target, with its
    // old journal beside it.
    removePartial(partial);
    if (std::optional<QString> failed = copyTo(databasePath, partial, file)) {
        removePartial(partial);
        return failed;
    }
    return BackupFile::publish(partial, file);
}

}  // namespace kov::appserver
