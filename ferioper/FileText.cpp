/*
 * Decodes the bytes of a file, settling the encoding by trial. Spreadsheet tries the whole body as
 * UTF-8 and, when that fails, goes line by line to tell a mixed file from one in Windows-1252.
 * Refusals and the encoding note go to the caller's TFileReading.
 */
#include "FileText.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>

#include "FileEntry.h"

namespace FileText {

namespace {

bool IsAscii(const QByteArray& bytes) {
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
    // the cast.
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 does not define, decode to the C1
// controls; no text a spreadsheet writes has them.
bool IsC1Control(QChar c) {
    return c.unicode() >= 0x80 && c.unicode() <= 0x9F;
}

int LineOf(const QString& text, qsizetype position) {
    return static_cast<int>(QStringView(text).left(position).count(QLatin1Char('\n'))) + 1;
}

}  // namespace

QByteArray WithoutByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

std::optional<QString> Utf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString Spreadsheet(const QByteArray& bytes, TFileReading& reading) {
    const QByteArray body = WithoutByteOrderMark(bytes);
    if (std::optional<QString> text = Utf8(body)) return *text;
    // Cutting at LF cannot split a UTF-8 character, whose continuation bytes are all 0x80 or
    // above.
    const QList<QByteArray> lines = body.split('\n');
    int firstNotUtf8 = 0;
    bool hasUtf8Text = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // ASCII lines read the same in both encodings and prove nothing; a valid line with other
        // bytes shows that part of the file is UTF-8.
        if (!Utf8(lines.at(i)))
            firstNotUtf8 = firstNotUtf8 ? firstNotUtf8 : static_cast<int>(i) + 1;
        else
            hasUtf8Text = hasUtf8Text || !IsAscii(lines.at(i));
    }
    if (hasUtf8Text) {
        reading.Refuse(firstNotUtf8, QStringLiteral("o texto não está em UTF-8, e outras linhas "
                                                    "estão: salve o arquivo todo em UTF-8."));
        return {};
    }
    QStringDecoder windows1252("windows-1252");
    // A Qt build may have no Windows-1252 decoder. The text is then empty and the file is refused
    // at its first line that is not UTF-8.
    const QString text = windows1252.isValid() ? windows1252.decode(body) : QString();
    const auto undefined = std::find_if(text.cbegin(), text.cend(), IsC1Control);
    if (text.isEmpty() || undefined != text.cend()) {
        reading.Refuse(text.isEmpty() ? firstNotUtf8 : LineOf(text, undefined - text.cbegin()),
                       QStringLiteral("o texto não está em UTF-8 nem em Windows-1252."));
        return {};
    }
    reading.Note(QStringLiteral("codificação do arquivo: Windows-1252 (não é UTF-8)"));
    return text;
}

}  // namespace FileText
