// A settings file: "key = value" lines, blank lines and lines that start with '#' skipped.
// Only whole lines are comments, since a value (a path, an address) may hold a '#'.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kov::settings {

struct SettingLine {
    int number = 0;  // from 1, as an editor counts
    QString key;
    QString value;  // blanks round it dropped; may be empty
};

class SettingsFile {
public:
    // Null, with a Portuguese reason naming the file (and the line), when the file cannot be
    // read or a line is not "key = value".
    static std::optional<SettingsFile> read(const QString& path, QString* error);
    static std::optional<SettingsFile> parse(const QString& path, const QByteArray& text,
                                             QString* error);

    // The file a program reads when none is named: NAME under the user's configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config, then "kov13000/"), else /etc/kov13000/NAME; empty when
    // neither exists.
    static QString find(const QString& fileName);

    const QString& path() const { return m_path; }
    const QList<SettingLine>& lines() const { return m_lines; }
    // "FILE, linha N: reason", the form of every error about a line.
    QString lineError(const SettingLine& line, const QString& reason) const;

private:
    QString m_path;
    QList<SettingLine> m_lines;
};

}  // namespace kov::settings
