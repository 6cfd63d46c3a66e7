// The iCalendar and CSV readers and writers as functions of bytes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "CommandArguments.h"
#include "CsvFormat.h"
#include "DayFile.h"
#include "ICalendarFormat.h"

namespace {

const TDayOffList kAwkwardDays{
    {QDate(2020, 1, 1), QStringLiteral("Confraternização Universal")},
    {QDate(2020, 6, 24), QStringLiteral("São João, festa; \"junina\"")},
    {QDate(2020, 12, 24), QStringLiteral("Véspera: ção ção ção ção ção ção ção ããã")},
    {QDate(2020, 12, 31), QString()},
    // 80 bytes of UTF-8: the iCalendar line is folded, never inside a character.
    {QDate(2021, 1, 1), QString(40, QChar(0xE7))},
};

QString Joined(const TFileReading& reading) {
    return reading.Errors().join('\n');
}

TEST(CalendarFileTest, BothFormatsRoundTripAccentsAndSeparators) {
    for (const TDayFileFormat format : {TDayFileFormat::ICalendar, TDayFileFormat::Csv}) {
        const QByteArray bytes = DayFile::Write(format, "000000000001", kAwkwardDays);
        const TFileReading reading = DayFile::Read(format, bytes);
        EXPECT_FALSE(reading.Refused()) << Joined(reading).toStdString();
        EXPECT_EQ(reading.Days(), kAwkwardDays) << bytes.toStdString();
    }
}

TEST(CalendarFileTest, ICalendarIsRfc5545AllDayEvents) {
    const QByteArray text =
        ICalendarFormat::Write("000000000001", {kAwkwardDays.at(1)},
                               QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << text.toStdString();
    for (const char* line :
         {"DTSTART;VALUE=DATE:20200624\r\n", "DTEND;VALUE=DATE:20200625\r\n",
          "DTSTAMP:20260102T030405Z\r\n", "UID:000000000001-20200624@kov13000\r\n",
          "SUMMARY:São João\\, festa\\; \"junina\"\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(text.endsWith("END:VCALENDAR\r\n"));
}

TEST(CalendarFileTest, CsvIsRfc4180) {
    EXPECT_EQ(CsvFormat::Write({kAwkwardDays.at(1), kAwkwardDays.at(3)}),
              QByteArray("data,descricao\r\n2020-06-24,\"São João, festa; \"\"junina\"\"\"\r\n"
                         "2020-12-31,\r\n"));
}

struct ReadCase {
    const char* name;
    TDayFileFormat format;
    const char* text;
    // "dd/MM/yyyy description" lines, or the refusal's lines.
    const char* expected;
};

const ReadCase kReads[] = {
    {"csv_lf_bom_and_brazilian_dates", TDayFileFormat::Csv,
     "\xEF\xBB\xBF"
     "data,descricao\n25/12/2021,Natal\n2021-11-02,Finados\n",
     "25/12/2021 Natal\n02/11/2021 Finados"},
    {"csv_with_semicolons_as_portuguese_spreadsheets_write", TDayFileFormat::Csv,
     "Data;Descricao\r\n25/12/2021;Natal, em família\r\n2021-11-02;\"Finados; feriado\"\r\n",
     "25/12/2021 Natal, em família\n02/11/2021 Finados; feriado"},
    {"csv_without_header_and_a_line_break_inside_quotes", TDayFileFormat::Csv,
     "2021-01-01,\"Ano\nNovo\"\r\n2021-01-02,\r\n", "01/01/2021 Ano\nNovo\n02/01/2021 "},
    {"csv_description_of_41_characters", TDayFileFormat::Csv,
     "data,descricao\r\n2021-01-01,ok\r\n2021-01-02,ççççççççççççççççççççççççççççççççççççççççç\r\n",
     "linha 3: a descrição tem 41 caracteres; o máximo é 40."},
    {"csv_unterminated_quote_names_the_record_start", TDayFileFormat::Csv,
     "2021-01-01,a\r\n2021-01-02,\"sem fim\r\nmais\r\n",
     "linha 2: campo entre aspas sem as aspas de fechamento."},
    {"csv_quote_inside_a_field", TDayFileFormat::Csv, "2021-01-01,a\"b\r\n",
     "linha 1: aspas dentro de um campo sem aspas."},
    {"csv_bad_dates_and_extra_fields", TDayFileFormat::Csv, "2021-02-30,x\r\n2021-03-01,a,b\r\n",
     "linha 1: data inválida: \"2021-02-30\" (use AAAA-MM-DD ou DD/MM/AAAA).\n"
     "linha 2: 3 campos; esperados data e descrição."},
    {"csv_day_twice", TDayFileFormat::Csv, "2021-01-01,a\r\n2021-01-01,b\r\n",
     "linha 2: o dia 01/01/2021 já aparece na linha 1."},
    {"csv_not_utf8", TDayFileFormat::Csv, "2021-01-01,a\r\n2021-01-02,Ca\xE7\x61\r\n",
     "linha 2: o texto não está em UTF-8."},
    {"ical_event_over_three_days_and_folded_summary", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:1\r\n"
     "DTSTART;VALUE=DATE:20211227\r\nDTEND;VALUE=DATE:20211230\r\nSUMMARY:Férias \r\n"
     " coletivas\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
     "END:VEVENT\r\nEND:VCALENDAR\r\n",
     "27/12/2021 Férias coletivas\n28/12/2021 Férias coletivas\n29/12/2021 Férias coletivas"},
    {"ical_line_libical_cannot_parse", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:1\r\n"
     "DTSTART;VALUE=DATE:2021x227\r\nSUMMARY:a\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 6: linha que o iCalendar não admite: \"DTSTART;VALUE=DATE:2021x227\"."},
    {"ical_event_without_start_and_an_empty_summary", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
     "DTSTART;VALUE=DATE:20211227\r\nSUMMARY:\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 2: evento sem DTSTART."},
    {"ical_event_with_a_time_of_day", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20211227T080000\r\nEND:VEVENT\r\nEND:"
     "VCALENDAR\r\n",
     "linha 3: DTSTART com hora: só eventos de dia inteiro (VALUE=DATE) são aceitos."},
    {"ical_components_that_do_not_nest", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\nEND:VTODO\r\n",
     "linha 4: END:VTODO sem o BEGIN:VTODO correspondente.\n"
     "linha 4: falta END:VEVENT no fim do arquivo."},
    {"ical_not_a_calendar", TDayFileFormat::ICalendar, "data,descricao\r\n2021-01-01,a\r\n",
     "linha 1: conteúdo fora de BEGIN:VCALENDAR.\nlinha 2: conteúdo fora de BEGIN:VCALENDAR."},
    {"ical_repeating_event", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\nRRULE:FREQ=YEARLY\r\n"
     "END:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 4: eventos que se repetem (RRULE, RDATE) não são aceitos; liste cada dia."},
    {"ical_summary_of_41_characters", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\n"
     "SUMMARY:ããããããããããããããããããããããããããããããããããããããããã\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 4: a descrição tem 41 caracteres; o máximo é 40."},
    {"ical_empty", TDayFileFormat::ICalendar, "", "linha 1: o arquivo está vazio."},
};

QString Shown(const TFileReading& reading) {
    if (reading.Refused()) return Joined(reading);
    QStringList lines;
    for (const TDayOff& day : reading.Days())
        lines << day.day.toString("dd/MM/yyyy ") + day.description;
    return lines.join('\n');
}

TEST(CalendarFileTest, ReadingTable) {
    for (const ReadCase& c : kReads)
        EXPECT_EQ(Shown(DayFile::Read(c.format, QByteArray(c.text))), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(CalendarFileTest, FormatFromOptionOrExtension) {
    EXPECT_EQ(DayFile::FormatOf("", "dias.ICS", std::nullopt), TDayFileFormat::ICalendar);
    EXPECT_EQ(DayFile::FormatOf("", "dias.csv", std::nullopt), TDayFileFormat::Csv);
    EXPECT_EQ(DayFile::FormatOf("csv", "dias.ics", std::nullopt), TDayFileFormat::Csv);
    EXPECT_EQ(DayFile::FormatOf("", "", TDayFileFormat::ICalendar), TDayFileFormat::ICalendar);
    EXPECT_THROW(DayFile::FormatOf("", "dias.txt", std::nullopt), EUsage);
    EXPECT_THROW(DayFile::FormatOf("xlsx", "dias.csv", std::nullopt), EUsage);
}

}  // namespace
