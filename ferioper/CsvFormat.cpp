#include "CsvFormat.h"

#include <QStringList>
#include <algorithm>

#include "DateText.h"
#include "FileText.h"

namespace CsvFormat {

namespace {

const QString kHeader = QStringLiteral("data,descricao");

// A spreadsheet takes a field that starts with one of these as a formula (OWASP's list for CSV
// injection). The writer puts an apostrophe before such a text, as spreadsheets themselves mark
// text, and before one that already starts with apostrophes and then one of these, so that the
// reader, removing one apostrophe from each, gives back every text exactly.
const QString kFormulaStart = QStringLiteral("=+-@\t\r");

bool StartsFormulaAfterApostrophes(const QString& text) {
    const qsizetype first =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c != QLatin1Char('\''); }) -
        text.cbegin();
    return first < text.size() && kFormulaStart.contains(text.at(first));
}

QString Guarded(const QString& text) {
    return StartsFormulaAfterApostrophes(text) ? QLatin1Char('\'') + text : text;
}

QString Unguarded(const QString& text) {
    return text.startsWith(QLatin1Char('\'')) && StartsFormulaAfterApostrophes(text) ? text.mid(1)
                                                                                     : text;
}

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

// The first ',' or ';' outside quotes: spreadsheets set to Portuguese write ';' between fields.
// A file with neither has one field a record, and ',' is as good as any.
QChar Delimiter(const QString& text) {
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char(',') || c == QLatin1Char(';')))
            return c;
    }
    return QLatin1Char(',');
}

bool IsBlank(const QString& field) {
    return field.trimmed().isEmpty();
}

// The fields without the empty ones a spreadsheet leaves at the end ("2025-01-01;Natal;;").
QStringList WithoutTrailingEmpty(QStringList fields) {
    while (!fields.isEmpty() && IsBlank(fields.last())) fields.removeLast();
    return fields;
}

// A column's name as typed, in any case, with or without accents: "Descrição" is "descricao".
QString ColumnName(const QString& field) {
    QString name;
    for (const QChar c : field.trimmed().toLower().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) name += c;
    return name;
}

bool NamesTheColumns(const QStringList& fields) {
    const QStringList names = kHeader.split(QLatin1Char(','));
    if (fields.isEmpty() || fields.size() > names.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (ColumnName(fields.at(i)) != names.at(i)) return false;
    return true;
}

void ReadRecord(const QStringList& fields, int line, bool first, TFileReading& reading) {
    if (fields.size() > 2) {
        reading.Refuse(line,
                       QStringLiteral("%1 campos; esperados data e descrição.").arg(fields.size()));
        return;
    }
    const QDate day = DateText::ParseWritten(fields.first());
    if (day.isValid()) {
        reading.Add({day, Unguarded(fields.value(1))}, line);
        return;
    }
    if (first && NamesTheColumns(fields)) return;
    // A first field without digits was meant as a header more likely than as a date.
    const bool header = first && std::none_of(fields.first().cbegin(), fields.first().cend(),
                                              [](QChar c) { return c.isDigit(); });
    reading.Refuse(line, QStringLiteral("data inválida: \"%1\" (use AAAA-MM-DD ou DD/MM/AAAA)%2.")
                             .arg(fields.first(), header ? QStringLiteral("; um cabeçalho nomeia "
                                                                          "as colunas data e "
                                                                          "descricao")
                                                         : QString()));
}

}  // namespace

QByteArray Write(const TDayOffList& days) {
    QString text = kHeader + QStringLiteral("\r\n");
    for (const TDayOff& day : days)
        text += day.day.toString(Qt::ISODate) + QLatin1Char(',') +
                Quoted(Guarded(day.description)) + QStringLiteral("\r\n");
    return text.toUtf8();
}

TFileReading Read(const QByteArray& bytes) {
    TFileReading reading;
    const QString text = FileText::Spreadsheet(bytes, reading);
    if (reading.Refused()) return reading;
    TRecordReader records(text, Delimiter(text), reading);
    bool first = true;
    for (TRecord record; records.Next(record);) {
        const QStringList fields = WithoutTrailingEmpty(record.fields);
        if (fields.isEmpty()) continue;
        ReadRecord(fields, record.line, first, reading);
        first = false;
    }
    reading.CheckEntries();
    return reading;
}

}  // namespace CsvFormat
