/*
 * Measures a description and puts it on one line. Fits and TooLong share one count, so the number
 * in the message is the number that was tested.
 */
#include "DescriptionRule.h"

#include <QList>
#include <QRegularExpression>

#include "wire/Protocol.h"

namespace DescriptionRule {

namespace {

// A character outside the basic plane, such as an emoji, counts 1 here, where QString::size()
// counts 2.
qsizetype CodePoints(const QString& text) {
    return text.toUcs4().size();
}

// Line breaks with the blanks around them; \x0B and \x0C are the vertical tab and form feed.
const QRegularExpression kBreak(
    QStringLiteral("[ \\t]*[\\r\\n\\x0B\\x0C\\x{85}\\x{2028}\\x{2029}]+[ \\t]*"));

}  // namespace

bool Fits(const QString& description) {
    return CodePoints(description) <= kov::wire::protocol::kDsFeriOperSize;
}

QString TooLong(const QString& description) {
    return QStringLiteral("a descrição tem %1 caracteres; o máximo é %2.")
        .arg(CodePoints(description))
        .arg(kov::wire::protocol::kDsFeriOperSize);
}

QString OnOneLine(const QString& text) {
    QString line;
    qsizetype kept = 0;
    for (QRegularExpressionMatchIterator breaks = kBreak.globalMatch(text); breaks.hasNext();) {
        const QRegularExpressionMatch found = breaks.next();
        line += text.mid(kept, found.capturedStart() - kept);
        // A break at either edge leaves no space: "\nA\r\nB\n" becomes "A B".
        const bool inside = found.capturedStart() > 0 && found.capturedEnd() < text.size();
        if (inside) line += QLatin1Char(' ');
        kept = found.capturedEnd();
    }
    // A match has at least one character, so kept is 0 only when nothing matched.
    return kept == 0 ? text : line + text.mid(kept);
}

}  // namespace DescriptionRule
