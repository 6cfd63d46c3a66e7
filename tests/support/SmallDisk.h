// A disk that fills up: a tmpfs of a few kibibytes mounted on an empty folder in a private mount
// namespace (unshare), seen only by the programs run through it. The machine's own file systems
// and mounts are never touched; outside, the folder stays empty.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "ProcessRun.h"

class TSmallDisk {
public:
    explicit TSmallDisk(int kibibytes);

    // False, with the reason, when this machine lets a test make no private mount (no user
    // namespaces, no unshare).
    static bool Available(QString* reason);

    // Where the small disk is mounted, for the programs run through it.
    const QString& Folder() const { return folder_; }
    // The program and arguments that run `command` (program first) with the disk mounted.
    QStringList Wrap(const QStringList& command) const;
    // Runs `command` to its end with the disk mounted; `files` gets the names in Folder() then,
    // as that program left them.
    TProcessRun RunToEnd(const QStringList& command, QStringList* files) const;

private:
    QStringList Prefix(const QString& script) const;

    int kibibytes_;
    QTemporaryDir dir_;
    QString folder_;
};
