#include "DescriptionRule.h"

#include <QList>

#include "wire/Protocol.h"

namespace DescriptionRule {

namespace {

qsizetype CodePoints(const QString& text) {
    return text.toUcs4().size();
}

}  // namespace

bool Fits(const QString& description) {
    return CodePoints(description) <= kov::wire::protocol::kDsFeriOperSize;
}

QString TooLong(const QString& description) {
    return QStringLiteral("a descrição tem %1 caracteres; o máximo é %2.")
        .arg(CodePoints(description))
        .arg(kov::wire::protocol::kDsFeriOperSize);
}

}  // namespace DescriptionRule
