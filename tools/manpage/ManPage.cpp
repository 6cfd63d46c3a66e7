/*
 * Turns option tables into roff and puts them into a page's template. A generator's main() first
 * builds its sections with optionList() or entry(), which pass their text through escape(), and
 * hands them to generate(). That reads the template, lets fill() replace the marker lines, and
 * opens the page for writing only once filling has succeeded, so a mismatch leaves an existing
 * page untouched.
 */
#include "ManPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace kov::manpage {

QString escape(const QString& text) {
    QString escaped = text;
    // Backslashes go first; otherwise the one added before each hyphen would be doubled as well.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // Roff takes a line starting with a dot or an apostrophe as a request. The \& prints nothing
    // but keeps the character from being first.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

namespace {

// A macro's argument: quoted, since a tag holds blanks ("-h, --help"), and a quote inside doubled.
QString quoted(const QString& argument) {
    return QStringLiteral("\"%1\"").arg(
        escape(argument).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
}

}  // namespace

QString entry(const QString& tag, const QString& value, const QString& text) {
    // .BI sets its arguments in alternating fonts with no space between them, so the blank before
    // the value is put inside its quotes.
    const QString head = value.isEmpty()
                             ? QStringLiteral(".B %1").arg(quoted(tag))
                             : QStringLiteral(".BI %1 %2").arg(quoted(tag), quoted(u' ' + value));
    // One arg() call fills both places in a single pass, so a %2 within the tag is not taken for a
    // placeholder.
    return QStringLiteral(".TP\n%1\n%2\n").arg(head, escape(text));
}

QString entry(const QStringList& tags, const QString& text) {
    QStringList heads;
    for (const QString& tag : tags) heads << QStringLiteral(".B %1").arg(quoted(tag));
    return QStringLiteral(".TP\n%1\n%2\n").arg(heads.join(QStringLiteral("\n.TQ\n")), escape(text));
}

QString optionList(const QList<QCommandLineOption>& options) {
    QString list;
    for (const QCommandLineOption& option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp) continue;
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        list += entry(names.join(QStringLiteral(", ")), option.valueName(), option.description());
    }
    return list;
}

std::optional<QString> fill(const QString& templateText, const QMap<QString, QString>& sections,
                            QString* error) {
    // Anchored at both ends, so only a line that is nothing but a marker counts; an @NAME@ within
    // prose stays as it is.
    static const QRegularExpression marker(QStringLiteral("^@([A-Z_]+)@$"));
    QString page;
    QSet<QString> used;
    for (const QString& line : templateText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = marker.match(line);
        if (!match.hasMatch()) {
            page += line + QLatin1Char('\n');
            continue;
        }
        const QString name = match.captured(1);
        if (!sections.contains(name)) {
            *error = QStringLiteral("no section %1 for the marker @%1@").arg(name);
            return std::nullopt;
        }
        used.insert(name);
        // No newline is added, since each entry already ends with its own.
        page += sections.value(name);
    }
    // Catches the opposite mismatch: a list that was built but that the template never shows.
    for (const QString& name : sections.keys()) {
        if (!used.contains(name)) {
            *error = QStringLiteral("the template has no marker @%1@").arg(name);
            return std::nullopt;
        }
    }
    page.chop(1);  // the newline after the template's last line, which split() gave back empty
    return page;
}

int generate(int argc, char** argv, const QMap<QString, QString>& sections) {
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: " << argv[0] << " TEMPLATE PAGE\n";
        return 1;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        err << argv[1] << ": " << in.errorString() << '\n';
        return 1;
    }
    QString error;
    const std::optional<QString> page = fill(QString::fromUtf8(in.readAll()), sections, &error);
    if (!page) {
        err << argv[1] << ": " << error << '\n';
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page->toUtf8()) < 0) {
        err << argv[2] << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kov::manpage
