// The parsing cases of JSONTestSuite (tests/data/JSONTestSuite, kept in the repository), each
// with the outcome the protocol's decoding rules give it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <ostream>

namespace kov::appserver::test {

struct SuiteDocument {
    QString name;
    QByteArray bytes;
    bool mustParse;
};

inline void PrintTo(const SuiteDocument& document, std::ostream* out) {
    *out << document.name.toStdString();
}

// The folder the suite is read from.
QString jsonTestSuiteFolder();
// Every file, in name order; empty when the folder is missing (the caller fails on that).
QList<SuiteDocument> jsonTestSuite();

}  // namespace kov::appserver::test
