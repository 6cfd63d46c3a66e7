// The man pages are built from the programs' own option tables, the ones their --help and their
// parsers use, so that a page never lacks an option. A page's template (docs/man/NAME.1.in) holds
// the prose; each line "@SECTION@" in it is replaced by a list made from a table.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace kov::manpage {

// Text for roff: backslashes doubled, '-' as "\-" (a real hyphen-minus, as options need), and a
// line that would start with a control character protected.
QString escape(const QString& text);

// One ".TP" entry: the tag in bold, an optional value in italics, then the text.
QString entry(const QString& tag, const QString& value, const QString& text);
// One entry with several tags in bold, one line each (GNU man's ".TQ"), then the text.
QString entry(const QStringList& tags, const QString& text);

// An entry per option: "-h, --help" style names, the value's name, the description. Options hidden
// from the help are left out here too.
QString optionList(const QList<QCommandLineOption>& options);

// The template with each "@SECTION@" line replaced by sections[SECTION]. Null, with the reason,
// when a marker names no section or a section has no marker.
std::optional<QString> fill(const QString& templateText, const QMap<QString, QString>& sections,
                            QString* error);

// The main() of a page's generator: `generator TEMPLATE PAGE` writes PAGE; 1 on failure.
int generate(int argc, char** argv, const QMap<QString, QString>& sections);

}  // namespace kov::manpage
