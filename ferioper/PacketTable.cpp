/*
 * Renders a packet in two passes: it first turns the header and rows into lines of text cells,
 * then pads them. The widths can only be known once each cell has its final text, so no output is
 * built during the first pass.
 */
#include "PacketTable.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>
#include <cmath>

namespace PacketTable {

namespace {

using kov::wire::PacketField;

QString DateTimeText(double value) {
    // The whole part counts days from 30/12/1899 and the fraction is the time: 2.5 gives
    // 01/01/1900 and 43200000 ms, so 12:00:00. A fraction that rounds up to a full day carries
    // into the next date through addMSecs.
    const double days = std::floor(value);
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    const qint64 ms = std::llround((value - days) * 86400000.0);
    if (ms == 0) return day.toString(QStringLiteral("dd/MM/yyyy"));
    return QDateTime(day, QTime(0, 0), QTimeZone::utc())
        .addMSecs(ms)
        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString Cell(const PacketField& field, const QJsonValue& value) {
    if (field.type == PacketField::Type::DateTime && value.isDouble())
        return DateTimeText(value.toDouble());
    return value.toString();
}

}  // namespace

QString Render(const kov::wire::DataPacket& packet) {
    QList<QStringList> lines;
    QStringList header;
    for (const PacketField& field : packet.fields()) header << field.name;
    lines << header;
    for (const QJsonArray& row : packet.rows()) {
        QStringList cells;
        for (qsizetype i = 0; i < packet.fields().size(); ++i)
            cells << Cell(packet.fields().at(i), row.at(i));
        lines << cells;
    }
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line.at(i).size());
    QString text;
    for (const QStringList& line : lines) {
        QStringList padded;
        // The last column gets no padding, so lines do not end in filler spaces.
        for (qsizetype i = 0; i < line.size(); ++i)
            padded << (i + 1 < line.size() ? line.at(i).leftJustified(widths[i]) : line.at(i));
        text += padded.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace PacketTable
