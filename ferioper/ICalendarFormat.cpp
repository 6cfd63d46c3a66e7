#include "ICalendarFormat.h"

#include <libical/ical.h>

#include <QStringList>
#include <memory>
#include <optional>

#include "DateText.h"
#include "DayCalendar.h"
#include "Utf8Text.h"

namespace ICalendarFormat {

namespace {

// A longer event is far more likely a mistake than a calendar.
constexpr int kMaxEventDays = 366;

struct TPropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
using TProperty = std::unique_ptr<icalproperty, TPropertyDeleter>;

struct TContentLine {
    QString text;
    int line;
};

// Unfolds the text: a line that starts with a blank continues the one before.
QList<TContentLine> ContentLines(const QString& text) {
    QList<TContentLine> lines;
    const QStringList physical = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QString line = physical.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const bool continues =
            line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'));
        if (continues && !lines.isEmpty())
            lines.last().text += line.mid(1);
        else if (!line.isEmpty())
            lines.append({line, static_cast<int>(i) + 1});
    }
    return lines;
}

struct TEventDate {
    icaltimetype value;
    int line;
};

// The properties of one VEVENT that make days of it, with the lines they came from.
struct TEvent {
    int line = 0;
    std::optional<TEventDate> start;
    std::optional<TEventDate> end;
    QString summary;
    int summaryLine = 0;
    // A line of it was refused already; nothing more is said of the event.
    bool refused = false;
};

class TReader {
public:
    explicit TReader(TFileReading& reading) : reading_(reading) {}

    void Read(const QList<TContentLine>& lines) {
        for (const TContentLine& line : lines) {
            const QString upper = line.text.toUpper();
            if (upper.startsWith(QStringLiteral("BEGIN:")))
                Begin(line.text.mid(6).trimmed().toUpper(), line.line);
            else if (upper.startsWith(QStringLiteral("END:")))
                End(line.text.mid(4).trimmed().toUpper(), line.line);
            else
                Property(line);
        }
        if (!open_.isEmpty())
            reading_.Refuse(lines.isEmpty() ? 1 : lines.last().line,
                            QStringLiteral("falta END:%1 no fim do arquivo.").arg(open_.last()));
        if (lines.isEmpty()) reading_.Refuse(1, QStringLiteral("o arquivo está vazio."));
    }

private:
    bool InEvent() const { return open_.size() == 2 && open_.last() == QLatin1String("VEVENT"); }

    void Begin(const QString& name, int line) {
        if (open_.isEmpty() && name != QLatin1String("VCALENDAR")) {
            reading_.Refuse(line, QStringLiteral("o arquivo deve começar com BEGIN:VCALENDAR."));
            return;
        }
        if (name == QLatin1String("VEVENT") && open_.size() != 1) {
            reading_.Refuse(line, QStringLiteral("BEGIN:VEVENT fora de BEGIN:VCALENDAR."));
            return;
        }
        open_.append(name);
        if (InEvent()) event_ = TEvent{line, {}, {}, {}, 0, false};
    }

    void End(const QString& name, int line) {
        if (open_.isEmpty() || open_.last() != name) {
            reading_.Refuse(line,
                            QStringLiteral("END:%1 sem o BEGIN:%1 correspondente.").arg(name));
            return;
        }
        if (InEvent()) FinishEvent();
        open_.removeLast();
    }

    void Property(const TContentLine& line) {
        if (open_.isEmpty()) {
            reading_.Refuse(line.line, QStringLiteral("conteúdo fora de BEGIN:VCALENDAR."));
            return;
        }
        const QByteArray utf8 = line.text.toUtf8();
        const TProperty property(icalproperty_new_from_string(utf8.constData()));
        if (property) {
            if (InEvent()) EventProperty(property.get(), line.line);
            return;
        }
        // libical refuses an empty value, which other writers use for an empty SUMMARY.
        if (line.text.endsWith(QLatin1Char(':'))) {
            if (InEvent() && line.text.toUpper().startsWith(QStringLiteral("SUMMARY"))) {
                event_.summary.clear();
                event_.summaryLine = line.line;
            }
            return;
        }
        RefuseInEvent(
            line.line,
            QStringLiteral("linha que o iCalendar não admite: \"%1\".").arg(line.text.left(60)));
    }

    void RefuseInEvent(int line, const QString& reason) {
        reading_.Refuse(line, reason);
        if (InEvent()) event_.refused = true;
    }

    void EventProperty(icalproperty* property, int line) {
        switch (icalproperty_isa(property)) {
            case ICAL_DTSTART_PROPERTY:
                event_.start = TEventDate{icalproperty_get_dtstart(property), line};
                break;
            case ICAL_DTEND_PROPERTY:
                event_.end = TEventDate{icalproperty_get_dtend(property), line};
                break;
            case ICAL_SUMMARY_PROPERTY:
                event_.summary = QString::fromUtf8(icalproperty_get_summary(property));
                event_.summaryLine = line;
                break;
            case ICAL_RRULE_PROPERTY:
            case ICAL_RDATE_PROPERTY:
                RefuseInEvent(line, QStringLiteral("eventos que se repetem (RRULE, RDATE) não "
                                                   "são aceitos; liste cada dia."));
                break;
            default:
                break;
        }
    }

    // The day a date value names; refuses a date-time or a day that does not exist.
    std::optional<QDate> Day(const TEventDate& date, const char* property) {
        if (!date.value.is_date) {
            reading_.Refuse(date.line, QStringLiteral("%1 com hora: só eventos de dia inteiro "
                                                      "(VALUE=DATE) são aceitos.")
                                           .arg(QLatin1String(property)));
            return std::nullopt;
        }
        const QDate day(date.value.year, date.value.month, date.value.day);
        if (!day.isValid())
            reading_.Refuse(
                date.line,
                QStringLiteral("%1 não é uma data válida.").arg(QLatin1String(property)));
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }

    void FinishEvent() {
        if (event_.refused) return;
        if (!event_.start) {
            reading_.Refuse(event_.line, QStringLiteral("evento sem DTSTART."));
            return;
        }
        const std::optional<QDate> first = Day(*event_.start, "DTSTART");
        if (!first) return;
        QDate after = first->addDays(1);
        if (event_.end) {
            const std::optional<QDate> end = Day(*event_.end, "DTEND");
            if (!end) return;
            after = *end;
        }
        const qint64 days = first->daysTo(after);
        if (days < 1 || days > kMaxEventDays) {
            reading_.Refuse(event_.end->line, QStringLiteral("DTEND deve vir de 1 a %1 dias depois "
                                                             "de DTSTART.")
                                                  .arg(kMaxEventDays));
            return;
        }
        const int line = event_.summaryLine ? event_.summaryLine : event_.start->line;
        for (QDate day = *first; day < after; day = day.addDays(1))
            reading_.Add({day, event_.summary}, line);
    }

    TFileReading& reading_;
    QStringList open_;
    TEvent event_;
};

}  // namespace

QByteArray Write(const QString& operatorCode, const TDayOffList& days, const QDateTime& stamp) {
    QList<kov::icalendar::Day> written;
    written.reserve(days.size());
    for (const TDayOff& day : days) written.append({day.day, day.description});
    return kov::icalendar::writeDays(operatorCode, written, stamp);
}

TFileReading Read(const QByteArray& bytes) {
    TFileReading reading;
    const QString text = Utf8Text::Decode(bytes, reading);
    if (reading.Refused()) return reading;
    TReader(reading).Read(ContentLines(text));
    reading.CheckEntries();
    return reading;
}

}  // namespace ICalendarFormat
