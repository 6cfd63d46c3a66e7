// Writes a data packet's compact JSON text, {"fields":[...],"rows":[[...],...]}, value by value
// as the rows are read. An operator with years of days has thousands of rows: built as a JSON
// tree, copied into the response tree and serialized, they would cost the server more than
// selecting them; written here, each value is converted once, straight into the answer's bytes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringEncoder>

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
    // A number in its shortest exact form (a whole day number has no fraction).
    void number(double value);
    void endRow();

    // The packet's text. The writer is spent afterwards.
    QByteArray finish();

    // The compact text of `result` with "packet": `packet` as its first member. A result
    // always has its status, so the object is never empty.
    static QByteArray resultWithPacket(const QJsonObject& result, const QByteArray& packet);

private:
    // A comma before every value and row but the first of each.
    void separate(bool& first);
    // Makes room for `bytes` more without giving up geometric growth.
    void reserveMore(qsizetype bytes);

    QByteArray m_text;
    QStringEncoder m_utf8;
    bool m_firstRow = true;
    bool m_firstValue = true;
};

}  // namespace kov::appserver
