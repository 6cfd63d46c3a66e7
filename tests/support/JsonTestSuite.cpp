// y_ must parse and n_ must not; the i_ cases (left to the parser) follow the protocol's rules:
// lone surrogates, invalid UTF-8, other encodings, a byte order mark and numbers a double cannot
// hold are errors; integers too long for 64 bits are read as doubles; 500 levels of nesting are
// within the limit.
#include "JsonTestSuite.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace kov::appserver::test {

namespace {

const QSet<QString>& undefinedCasesThatParse() {
    static const QSet<QString> names{
        QStringLiteral("i_number_too_big_neg_int.json"),
        QStringLiteral("i_number_too_big_pos_int.json"),
        QStringLiteral("i_number_very_big_negative_int.json"),
        QStringLiteral("i_structure_500_nested_arrays.json"),
    };
    return names;
}

bool mustParse(const QString& name) {
    if (name.startsWith(u'y')) return true;
    if (name.startsWith(u'n')) return false;
    return undefinedCasesThatParse().contains(name);
}

}  // namespace

QString jsonTestSuiteFolder() {
    return QStringLiteral(KOV_JSON_TEST_SUITE_DIR);
}

QList<SuiteDocument> jsonTestSuite() {
    QList<SuiteDocument> documents;
    const QDir folder(jsonTestSuiteFolder());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        documents.append({name, file.readAll(), mustParse(name)});
    }
    return documents;
}

}  // namespace kov::appserver::test
