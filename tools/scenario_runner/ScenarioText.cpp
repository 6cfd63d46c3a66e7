/*
 * Builds report text by escaping, quoting and joining values.
 */
#include "ScenarioText.h"

QString Quoted(const QString& text) {
    QString escaped = text;
    // Backslashes go first; otherwise those added before quotes would be doubled.
    escaped.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\""));
    return '"' + escaped + '"';
}

QString QuotedList(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts) quoted << Quoted(text);
    return WordList(quoted);
}

QString WordList(const QStringList& words) {
    return words.isEmpty() ? QStringLiteral("none") : words.join(' ');
}
