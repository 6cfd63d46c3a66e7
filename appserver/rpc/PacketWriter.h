// Writes a data packet's compact JSON text, {"fields":[...],"rows":[[...],...]}, value by value
// as the rows are read. An operator with years of days has thousands of rows: built as a JSON
// tree, copied into the response tree and serialized, they would cost the server more than
// selecting them; written here, each value is converted once, straight into the answer's bytes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <string_view>

#include "wire/PacketField.h"

namespace kov::appserver {

// Values are written in field order, as the wire expects; the writer does not check them
// against the fields (the callers are the server's own packet shapes).
class PacketWriter {
public:
    explicit PacketWriter(const QList<wire::PacketField>& fields);

    void beginRow();
    // Text as a JSON string, in UTF-8.
    void text(const QString& value);
    // UTF-8 bytes as a JSON string. Every control character (U+0000 to U+001F, U+007F to
    // U+009F) is escaped, and a byte that starts no well-formed UTF-8 sequence becomes U+FFFD,
    // so the answer is valid JSON whatever the database holds.
    void utf8(std::string_view bytes);
    void integer(qint64 value);
    // A value already written as JSON text (the same code on every row is escaped once).
    void json(const QByteArray& value);
    // A number in its shortest exact form (a whole day number has no fraction).
    void number(double value);
    void endRow();
    // A whole row of a day packet, [code, day, "description"], with one check for room: the
    // code already written as JSON (the same on every row), the description's UTF-8 bytes as
    // utf8() writes them.
    void dayRow(const QByteArray& codeJson, int oleDay, std::string_view description);

    // The packet's text. The writer is spent afterwards.
    QByteArray finish();
    // The compact text of `result` with the packet as its first member, "packet", written in
    // the same buffer (the packet is most of the answer). A result always has its status, so
    // the object is never empty. The writer is spent afterwards.
    QByteArray finishResult(const QJsonObject& result);

private:
    // Room for `bytes` more at the cursor, growing the buffer geometrically; gives the cursor.
    char* room(qsizetype bytes);
    void append(const char* bytes, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // A comma before every value and row but the first of each, written at `out`.
    static char* separate(char* out, bool& first) {
        if (!first) *out++ = ',';
        first = false;
        return out;
    }
    // The bytes as a JSON string (see utf8) at `out`, which has room for the worst case; gives
    // the end of what it wrote.
    static char* writeString(char* out, std::string_view bytes);
    // The text written so far, sized to it: the writer is spent.
    QByteArray takeText();

    // Sized to its capacity, so that a value is written with no call into it; what is written
    // ends at m_cursor, and its room at m_end.
    QByteArray m_text;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    bool m_firstRow = true;
    bool m_firstValue = true;
};

}  // namespace kov::appserver
