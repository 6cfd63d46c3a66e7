#include "DateText.h"

#include <QStringList>

namespace DateText {

QDate Parse(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate day = QDate::fromString(trimmed, format);
        if (day.isValid()) return day;
    }
    return {};
}

QString Show(QDate day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace DateText
