#include "QtEnglish.h"

QStringList QtEnglishIn(const QString& text) {
    // QCommandLineParser's words, and the value names an English option table would use.
    static const QStringList words{"Usage:",    "Options:", "Arguments:", "[options]",
                                   "Displays",  "Unknown",  "Missing",    "Unexpected",
                                   "<ADDRESS>", "<PATH>",   "<FILE>"};
    QStringList found;
    for (const QString& word : words)
        if (text.contains(word)) found << word;
    return found;
}
