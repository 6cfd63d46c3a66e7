/*
 * Writes days as iCalendar and reads days from the VEVENTs of a file. ContentLines unfolds and
 * decodes the bytes, TReader follows the open components on a stack, libical parses each property
 * line, and END:VEVENT turns the gathered event into days. CheckEntries comes last, because
 * repeated days show only once the days are in. Refusals go to a shared TFileReading and reading
 * goes on, so one run can report several; a line that is not UTF-8 stops it before any event is
 * read.
 */
#include "ICalendarFormat.h"

#include <libical/ical.h>

#include <QStringList>
#include <memory>
#include <optional>

#include "DateText.h"
#include "DayCalendar.h"
#include "FileText.h"

namespace ICalendarFormat {

namespace {

// A longer event is far more likely a mistake than a calendar.
constexpr int kMaxEventDays = 366;

// Lets unique_ptr release a property through libical's own function on every way out of a scope.
struct TPropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
using TProperty = std::unique_ptr<icalproperty, TPropertyDeleter>;

// A line after unfolding; its number is that of the first physical line it was joined from.
struct TContentLine {
    QString text;
    int line;
};

// Unfolds the octets, then decodes each content line: RFC 5545 (section 3.1) folds octets, so a
// fold may split a UTF-8 character. A line that starts with a space or a tab continues the one
// before, without that blank. libical's line reader joins octets the same way but counts no lines,
// and every refusal names the line it starts on. Nothing when a line is not UTF-8.
std::optional<QList<TContentLine>> ContentLines(const QByteArray& bytes, TFileReading& reading) {
    struct TOctetLine {
        QByteArray octets;
        int line;
    };
    QList<TOctetLine> unfolded;
    const QList<QByteArray> physical = FileText::WithoutByteOrderMark(bytes).split('\n');
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray line = physical.at(i);
        // The CR of a CRLF must go before lines are joined, or it would end up in the middle of a
        // folded value.
        if (line.endsWith('\r')) line.chop(1);
        const bool continues = line.startsWith(' ') || line.startsWith('\t');
        if (continues && !unfolded.isEmpty())
            unfolded.last().octets += line.mid(1);
        else if (!line.isEmpty())
            unfolded.append({line, static_cast<int>(i) + 1});
    }
    QList<TContentLine> lines;
    for (const TOctetLine& line : unfolded) {
        std::optional<QString> text = FileText::Utf8(line.octets);
        if (!text) {
            reading.Refuse(line.line, QStringLiteral("o texto não está em UTF-8."));
            // Nothing differs from an empty list here: TReader refuses an empty list as an empty
            // file, which would be a false second error.
            return std::nullopt;
        }
        lines.append({*text, line.line});
    }
    return lines;
}

// The value is kept as libical gives it and checked only at the end of the event, so a cancelled
// event may hold dates that would otherwise be refused.
struct TEventDate {
    icaltimetype value;
    int line;
};

struct TEventDuration {
    icaldurationtype value;
    int line;
};

// The properties of one VEVENT that make days of it, with the lines they came from.
struct TEvent {
    int line = 0;
    std::optional<TEventDate> start;
    std::optional<TEventDate> end;
    std::optional<TEventDuration> duration;
    QString summary;
    int summaryLine = 0;
    // The line of an RRULE or RDATE: refused unless the event is cancelled.
    int repeatsLine = 0;
    bool cancelled = false;
    // A line of it was refused already; nothing more is said of the event.
    bool refused = false;
};

// Makes one pass over the lines. open_ holds the names of the open components, outermost first,
// and event_ is meaningful only while InEvent() holds; Begin resets it for each VEVENT. The
// cancelled count is never reset, so a reader serves one file.
class TReader {
public:
    explicit TReader(TFileReading& reading) : reading_(reading) {}

    void Read(const QList<TContentLine>& lines) {
        for (const TContentLine& line : lines) {
            // The uppercase copy serves only to recognise the keyword; Property gets the original
            // text, so a summary keeps its case.
            const QString upper = line.text.toUpper();
            if (upper.startsWith(QStringLiteral("BEGIN:")))
                Begin(line.text.mid(6).trimmed().toUpper(), line.line);
            else if (upper.startsWith(QStringLiteral("END:")))
                End(line.text.mid(4).trimmed().toUpper(), line.line);
            else
                Property(line);
        }
        // Only the innermost open component is named: a file cut inside an event reports
        // END:VEVENT alone, and that event gives no days.
        if (!open_.isEmpty())
            reading_.Refuse(lines.isEmpty() ? 1 : lines.last().line,
                            QStringLiteral("falta END:%1 no fim do arquivo.").arg(open_.last()));
        if (lines.isEmpty()) reading_.Refuse(1, QStringLiteral("o arquivo está vazio."));
        if (cancelled_ > 0)
            reading_.Note(QStringLiteral("eventos cancelados ignorados: %1").arg(cancelled_));
    }

private:
    // The depth matters: a VALARM inside the event makes it three, so the alarm's own DURATION or
    // SUMMARY does not overwrite the event's.
    bool InEvent() const { return open_.size() == 2 && open_.last() == QLatin1String("VEVENT"); }

    void Begin(const QString& name, int line) {
        // A refused BEGIN is not pushed, so its END is compared with whatever was open before it
        // and may be refused in turn.
        if (open_.isEmpty() && name != QLatin1String("VCALENDAR")) {
            reading_.Refuse(line, QStringLiteral("o arquivo deve começar com BEGIN:VCALENDAR."));
            return;
        }
        if (name == QLatin1String("VEVENT") && open_.size() != 1) {
            reading_.Refuse(line, QStringLiteral("BEGIN:VEVENT fora de BEGIN:VCALENDAR."));
            return;
        }
        open_.append(name);
        if (InEvent()) {
            event_ = TEvent();
            event_.line = line;
        }
    }

    void End(const QString& name, int line) {
        if (open_.isEmpty() || open_.last() != name) {
            reading_.Refuse(line,
                            QStringLiteral("END:%1 sem o BEGIN:%1 correspondente.").arg(name));
            return;
        }
        // The event must be finished before the pop: InEvent() is false once VEVENT leaves the
        // stack, and the event's days would be lost.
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
            // Properties outside an event, or in a component nested in it, are parsed only to
            // check their form and then dropped.
            if (InEvent()) EventProperty(property.get(), line.line);
            return;
        }
        // libical refuses an empty value, which other writers use for an empty SUMMARY.
        if (line.text.endsWith(QLatin1Char(':'))) {
            // The prefix test also takes "SUMMARY;LANGUAGE=pt:". Other empty values are passed
            // over: an empty DTSTART leaves start as it was, and FinishEvent refuses the event if
            // no other line sets it.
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

    // Marking the event keeps FinishEvent from adding its days or piling further errors on the
    // same mistake.
    void RefuseInEvent(int line, const QString& reason) {
        reading_.Refuse(line, reason);
        if (InEvent()) event_.refused = true;
    }

    void EventProperty(icalproperty* property, int line) {
        // A property given twice overwrites the earlier value and its line, so the last one
        // counts.
        switch (icalproperty_isa(property)) {
            case ICAL_DTSTART_PROPERTY:
                event_.start = TEventDate{icalproperty_get_dtstart(property), line};
                break;
            case ICAL_DTEND_PROPERTY:
                event_.end = TEventDate{icalproperty_get_dtend(property), line};
                break;
            case ICAL_DURATION_PROPERTY:
                event_.duration = TEventDuration{icalproperty_get_duration(property), line};
                break;
            case ICAL_STATUS_PROPERTY:
                // Only remembered here, since STATUS may come before or after the lines it makes
                // irrelevant.
                event_.cancelled = icalproperty_get_status(property) == ICAL_STATUS_CANCELLED;
                break;
            case ICAL_SUMMARY_PROPERTY:
                event_.summary = QString::fromUtf8(icalproperty_get_summary(property));
                event_.summaryLine = line;
                break;
            case ICAL_RRULE_PROPERTY:
            case ICAL_RDATE_PROPERTY:
                event_.repeatsLine = line;
                break;
            default:
                break;
        }
    }

    // The day a date value names; refuses a date-time or a day that does not exist.
    std::optional<QDate> Day(const TEventDate& date, const char* property) {
        // This test comes first so that a date-time is refused for its hour instead of being
        // silently cut to its day.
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

    // How many days the event spans from its first: one without DTEND and DURATION (RFC 5545
    // section 3.6.1), else what either says; nothing when refused.
    std::optional<qint64> Length(QDate first) {
        if (event_.end && event_.duration) {
            reading_.Refuse(event_.duration->line,
                            QStringLiteral("DTEND e DURATION no mesmo evento: use um dos dois."));
            return std::nullopt;
        }
        if (event_.end) {
            const std::optional<QDate> end = Day(*event_.end, "DTEND");
            if (!end) return std::nullopt;
            // DTEND is the day after the last one: DTSTART 20250501 with DTEND 20250502 is one
            // day, and equal dates give 0, which InRange refuses.
            return InRange(first.daysTo(*end), event_.end->line,
                           QStringLiteral("DTEND deve vir de 1 a %1 dias depois de DTSTART."));
        }
        if (event_.duration) {
            const icaldurationtype& duration = event_.duration->value;
            // Even PT24H is refused, because its hours are not converted to days.
            if (duration.hours || duration.minutes || duration.seconds) {
                reading_.Refuse(event_.duration->line,
                                QStringLiteral("DURATION com horas: só eventos de dia inteiro (em "
                                               "dias ou semanas) são aceitos."));
                return std::nullopt;
            }
            // One week and two days give 9. A negative duration gives a negative count, which
            // InRange refuses; 7LL keeps the product in 64 bits.
            const qint64 days = (duration.is_neg ? -1 : 1) * (7LL * duration.weeks + duration.days);
            return InRange(days, event_.duration->line,
                           QStringLiteral("DURATION deve ser de 1 a %1 dias."));
        }
        return 1;
    }

    // The reason is a template whose %1 receives the limit: 366 days pass, 367 do not. This also
    // bounds the days one event can add.
    std::optional<qint64> InRange(qint64 days, int line, const QString& reason) {
        if (days >= 1 && days <= kMaxEventDays) return days;
        reading_.Refuse(line, reason.arg(kMaxEventDays));
        return std::nullopt;
    }

    // The order of the checks decides what is reported: cancellation comes before repetition and
    // dates, so a cancelled event with an RRULE or no DTSTART is just counted. Each later check
    // returns at its first refusal.
    void FinishEvent() {
        if (event_.refused) return;
        // A cancelled event gives no day, whatever else it says.
        if (event_.cancelled) {
            ++cancelled_;
            return;
        }
        if (event_.repeatsLine) {
            reading_.Refuse(event_.repeatsLine, QStringLiteral("eventos que se repetem (RRULE, "
                                                               "RDATE) não são aceitos; liste "
                                                               "cada dia."));
            return;
        }
        if (!event_.start) {
            reading_.Refuse(event_.line, QStringLiteral("evento sem DTSTART."));
            return;
        }
        const std::optional<QDate> first = Day(*event_.start, "DTSTART");
        if (!first) return;
        const std::optional<qint64> days = Length(*first);
        if (!days) return;
        // All days of the event carry the SUMMARY line, where a description that is too long has
        // to be corrected; without a SUMMARY they carry the DTSTART line.
        const int line = event_.summaryLine ? event_.summaryLine : event_.start->line;
        // DTSTART 20250303 with DTEND 20250305 has a length of 2 and adds 3 and 4 March, both with
        // the same summary.
        for (qint64 i = 0; i < *days; ++i) reading_.Add({first->addDays(i), event_.summary}, line);
    }

    TFileReading& reading_;
    QStringList open_;
    TEvent event_;
    int cancelled_ = 0;
};

}  // namespace

// Order and descriptions pass on unchanged, and the stamp comes from the caller, so this function
// reads no clock.
QByteArray Write(const QString& operatorCode, const TDayOffList& days, const QDateTime& stamp) {
    QList<kov::icalendar::Day> written;
    written.reserve(days.size());
    for (const TDayOff& day : days) written.append({day.day, day.description});
    return kov::icalendar::writeDays(operatorCode, written, stamp);
}

TFileReading Read(const QByteArray& bytes) {
    TFileReading reading;
    const std::optional<QList<TContentLine>> lines = ContentLines(bytes, reading);
    if (!lines) return reading;
    TReader(reading).Read(*lines);
    // Runs even after refusals, so long descriptions and repeated days are reported together with
    // the errors of form.
    reading.CheckEntries();
    return reading;
}

}  // namespace ICalendarFormat
