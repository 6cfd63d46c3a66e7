// The last step of every backup: a copy written beside its destination is made readable by its
// owner only and renamed onto the destination, so that the destination is either the old copy or
// a whole new one, never a part.
#pragma once

#include <QString>
#include <optional>

namespace kov::appserver {

class BackupFile {
public:
    // Where the copy is written before it is complete: beside `file`, so the rename stays on one
    // file system.
    static QString partialOf(const QString& file);
    // Restricts the partial copy to its owner and renames it onto `file`; on failure removes the
    // partial copy and gives a Portuguese reason.
    static std::optional<QString> publish(const QString& partial, const QString& file);
};

}  // namespace kov::appserver
