/*
 * Checks the bytes line by line to find where they stop being UTF-8, then converts the whole body
 * in one go.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

#include "FileEntry.h"

namespace Utf8Text {

QString Decode(const QByteArray& bytes, TFileReading& reading) {
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    // Splitting raw bytes is sound because a line feed byte never occurs inside a multi-byte UTF-8
    // character.
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new decoder for each line keeps one line's state out of the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(lines.at(i));
        if (decoder.hasError()) {
            reading.Refuse(static_cast<int>(i) + 1, QStringLiteral("o texto não está em UTF-8."));
            return {};
        }
    }
    return QString::fromUtf8(body);
}

}  // namespace Utf8Text
