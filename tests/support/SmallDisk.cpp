/*
 * Runs commands in a private user and mount namespace, where a shell script first mounts a tmpfs
 * on the folder. Prefix builds the unshare arguments around a script; Wrap hands the full command
 * line to a caller to start, while RunToEnd runs it and splits the folder's listing from the
 * output.
 */
#include "SmallDisk.h"

#include <QDir>

namespace {

// After the command, its exit code and the folder's listing, below a line no file is named.
constexpr char kListingMark[] = "--- small disk ---";

}  // namespace

TSmallDisk::TSmallDisk(int kibibytes) : kibibytes_(kibibytes), folder_(dir_.filePath("disk")) {
    QDir().mkpath(folder_);
}

bool TSmallDisk::Available(QString* reason) {
    TSmallDisk probe(16);
    const TProcessRun run = RunProcessToEnd(QStringLiteral("unshare"),
                                            probe.Prefix(QStringLiteral("exec \"$@\"")) << "true");
    // A refused namespace or a failed mount keeps "true" from running and leaves a nonzero code.
    if (run.exitCode == 0) return true;
    *reason = QStringLiteral("no private tmpfs mount here (unshare --user --mount): %1")
                  .arg(run.err.trimmed());
    return false;
}

// $1 is the size, $2 the folder; the command follows them.
QStringList TSmallDisk::Prefix(const QString& script) const {
    // Mapped to root inside the namespace, an ordinary user may mount there.
    return {QStringLiteral("--user"),
            QStringLiteral("--map-root-user"),
            QStringLiteral("--mount"),
            QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" && shift 2 && ") + script,
            QStringLiteral("sh"),
            QString::number(kibibytes_),
            folder_};
}

QStringList TSmallDisk::Wrap(const QStringList& command) const {
    // exec replaces the shell, so signals sent to the started process reach the command itself.
    return QStringList{QStringLiteral("unshare")} + Prefix(QStringLiteral("exec \"$@\"")) + command;
}

TProcessRun TSmallDisk::RunToEnd(const QStringList& command, QStringList* files) const {
    // No exec here: the shell must outlive the command to list the folder before the mount goes
    // with the namespace. Prefix has shifted its own folder argument away, so it is passed again.
    const QString script = QStringLiteral(
                               "folder=$1; shift; \"$@\"; code=$?; echo '%1'; ls -A \"$folder\"; "
                               "exit $code")
                               .arg(QLatin1String(kListingMark));
    QStringList arguments = Prefix(script);
    arguments << folder_ << command;
    TProcessRun run = RunProcessToEnd(QStringLiteral("unshare"), arguments);
    // The last mark counts, as the command may print the same text. sizeof includes the closing
    // NUL, hence the minus one.
    const qsizetype mark = run.out.lastIndexOf(QLatin1String(kListingMark));
    if (mark >= 0) {
        *files = run.out.mid(mark + qsizetype(sizeof(kListingMark)) - 1)
                     .split(u'\n', Qt::SkipEmptyParts);
        run.out.truncate(mark);
    }
    return run;
}
