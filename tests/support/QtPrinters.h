// Qt texts readable in GoogleTest's messages: as values in a failed expectation (PrintTo, found
// by argument-dependent lookup in QString's namespace, the global one) and streamed after one
// (`EXPECT_TRUE(ok) << name`).
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text;
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
