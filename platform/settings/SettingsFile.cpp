/*
 * Finds a settings file and turns its text into a list of numbered settings. read() loads the
 * bytes and hands them to parse(), which gives up at the first bad line, so a SettingsFile that is
 * returned holds every setting of the text. The line numbers are kept so that later checks can
 * also report through lineError(). find() only picks a path, which is empty when neither folder
 * has the file.
 */
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kov::settings {

namespace {

const QString kFolder = QStringLiteral("kov13000");

QString userConfigFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rule: a relative XDG_CONFIG_HOME is invalid and ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

}  // namespace

std::optional<SettingsFile> SettingsFile::read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                     .arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(path, file.readAll(), error);
}

std::optional<SettingsFile> SettingsFile::parse(const QString& path, const QByteArray& text,
                                                QString* error) {
    SettingsFile file;
    // Set before the loop because lineError() puts the path in its text.
    file.m_path = path;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        // Trimming also drops the carriage return that a file with Windows line ends leaves after
        // the split.
        const QString line = lines[index].trimmed();
        // A "#" opens a comment only at the start of a line; in "color = #fff" it belongs to the
        // value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        SettingLine setting;
        // Blank and comment lines are counted too, so the number matches what a text editor shows.
        setting.number = index + 1;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Without an equals sign the position is -1 and left() returns the whole line, which the
        // next test refuses.
        setting.key = line.left(equals).trimmed();
        if (equals < 0 || setting.key.isEmpty()) {
            *error = file.lineError(setting, QStringLiteral("esperava \"chave = valor\"."));
            return std::nullopt;
        }
        // Only the first equals sign splits, so "filter = a=b" gives the value "a=b". An empty
        // value is accepted here.
        setting.value = line.mid(equals + 1).trimmed();
        file.m_lines << setting;
    }
    return file;
}

QString SettingsFile::find(const QString& fileName) {
    // The user's folder comes before /etc, and the first file found is used alone: settings from
    // the two places are not merged.
    for (const QString& folder :
         {userConfigFolder() + QLatin1Char('/') + kFolder, QStringLiteral("/etc/") + kFolder}) {
        const QString candidate = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return QString();
}

QString SettingsFile::lineError(const SettingLine& line, const QString& reason) const {
    return QStringLiteral("%1, linha %2: %3").arg(m_path).arg(line.number).arg(reason);
}

}  // namespace kov::settings
