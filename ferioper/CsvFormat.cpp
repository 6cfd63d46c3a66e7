#include "CsvFormat.h"

#include <QStringList>
#include <algorithm>

#include "DateText.h"
#include "Utf8Text.h"

namespace CsvFormat {

namespace {

const QString kHeader = QStringLiteral("data,descricao");

QString Quoted(const QString& field) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(field.cbegin(), field.cend(), [](QChar c) { return special.contains(c); }))
        return field;
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

struct TRecord {
    QStringList fields;
    int line = 0;
};

// Splits the text into records by RFC 4180's grammar; a record may span lines inside quotes.
class TRecordReader {
public:
    TRecordReader(const QString& text, QChar delimiter, TFileReading& reading)
        : text_(text), delimiter_(delimiter), reading_(reading) {}

    // False at the end of the text or after a syntax error (which is refused in the reading).
    bool Next(TRecord& record) {
        if (pos_ >= text_.size() || failed_) return false;
        record = {{}, line_};
        for (;;) {
            QString field;
            if (!ReadField(field)) return false;
            record.fields << field;
            if (pos_ >= text_.size()) return true;
            const QChar c = text_.at(pos_++);
            if (c == delimiter_) continue;
            if (c == QLatin1Char('\r') && pos_ < text_.size() &&
                text_.at(pos_) == QLatin1Char('\n'))
                ++pos_;
            ++line_;
            return true;
        }
    }

private:
    bool ReadField(QString& field) {
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('"')) return ReadQuoted(field);
        while (pos_ < text_.size() && !IsSeparator(text_.at(pos_))) {
            if (text_.at(pos_) == QLatin1Char('"'))
                return Fail(QStringLiteral("aspas dentro de um campo sem aspas."));
            field += text_.at(pos_++);
        }
        return true;
    }

    bool ReadQuoted(QString& field) {
        const int startLine = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) {
                line_ = startLine;
                return Fail(QStringLiteral("campo entre aspas sem as aspas de fechamento."));
            }
            const QChar c = text_.at(pos_++);
            if (c == QLatin1Char('\n')) ++line_;
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('"')) {
                field += c;
                ++pos_;
            } else {
                break;
            }
        }
        if (pos_ < text_.size() && !IsSeparator(text_.at(pos_)))
            return Fail(QStringLiteral("texto depois das aspas de fechamento de um campo."));
        return true;
    }

    bool IsSeparator(QChar c) const {
        return c == delimiter_ || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }

    bool Fail(const QString& reason) {
        reading_.Refuse(line_, reason);
        failed_ = true;
        return false;
    }

    const QString& text_;
    QChar delimiter_;
    TFileReading& reading_;
    qsizetype pos_ = 0;
    int line_ = 1;
    bool failed_ = false;
};

// Spreadsheets set to Portuguese write ';' between fields; their header says so.
QChar Delimiter(const QString& text) {
    return text.startsWith(QStringLiteral("data;"), Qt::CaseInsensitive) ? QLatin1Char(';')
                                                                         : QLatin1Char(',');
}

bool IsHeader(const TRecord& record) {
    return record.line == 1 &&
           record.fields.join(QLatin1Char(',')).trimmed().compare(kHeader, Qt::CaseInsensitive) ==
               0;
}

bool IsBlank(const TRecord& record) {
    return record.fields.size() == 1 && record.fields.first().trimmed().isEmpty();
}

void ReadRecord(const TRecord& record, TFileReading& reading) {
    if (record.fields.size() > 2) {
        reading.Refuse(
            record.line,
            QStringLiteral("%1 campos; esperados data e descrição.").arg(record.fields.size()));
        return;
    }
    const QDate day = DateText::Parse(record.fields.first());
    if (!day.isValid()) {
        reading.Refuse(record.line, QStringLiteral("data inválida: \"%1\" (use AAAA-MM-DD ou "
                                                   "DD/MM/AAAA).")
                                        .arg(record.fields.first()));
        return;
    }
    reading.Add({day, record.fields.value(1)}, record.line);
}

}  // namespace

QByteArray Write(const TDayOffList& days) {
    QString text = kHeader + QStringLiteral("\r\n");
    for (const TDayOff& day : days)
        text += day.day.toString(Qt::ISODate) + QLatin1Char(',') + Quoted(day.description) +
                QStringLiteral("\r\n");
    return text.toUtf8();
}

TFileReading Read(const QByteArray& bytes) {
    TFileReading reading;
    const QString text = Utf8Text::Decode(bytes, reading);
    if (reading.Refused()) return reading;
    TRecordReader records(text, Delimiter(text), reading);
    for (TRecord record; records.Next(record);)
        if (!IsHeader(record) && !IsBlank(record)) ReadRecord(record, reading);
    reading.CheckEntries();
    return reading;
}

}  // namespace CsvFormat
