#include "SearchKey.h"

QString SearchKey(const QString& text) {
    // Decomposed, an accented letter is its base letter followed by combining marks.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (QChar ch : decomposed)
        if (ch.category() != QChar::Mark_NonSpacing) key += ch;
    return key.toCaseFolded();
}

bool SearchMatches(const QString& text, const QString& wanted) {
    return SearchKey(text).contains(SearchKey(wanted));
}
