// A file only its owner may read and write (0600), as the server wants its token and
// configuration files: it refuses them when others can read them.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `text` to `path` (replacing what was there); false when it cannot.
bool WriteOwnerOnlyFile(const QString& path, const QByteArray& text);
