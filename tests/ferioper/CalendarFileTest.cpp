// The iCalendar and CSV readers and writers as functions of bytes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "CommandArguments.h"
#include "CsvFormat.h"
#include "DayFile.h"
#include "ICalendarFormat.h"

namespace {

// Descriptions that strain both formats: accents, the comma, semicolon and quotes that separate or
// delimit fields, and no text at all. Other tests take entries by index, at(1) for São João and
// at(3) for the day without a description, so new entries belong at the end. The last one makes
// "SUMMARY:" plus 80 bytes, 88 in all, over the 75 that iCalendar allows in a line.
const TDayOffList kAwkwardDays{
    {QDate(2020, 1, 1), QStringLiteral("Confraternização Universal")},
    {QDate(2020, 6, 24), QStringLiteral("São João, festa; \"junina\"")},
    {QDate(2020, 12, 24), QStringLiteral("Véspera: ção ção ção ção ção ção ção ããã")},
    {QDate(2020, 12, 31), QString()},
    // 80 bytes of UTF-8: the iCalendar line is folded, never inside a character.
    {QDate(2021, 1, 1), QString(40, QChar(0xE7))},
};

// Empty when the reading has no errors; otherwise one error per line, in the order the reader
// reports them.
QString Joined(const TFileReading& reading) {
    return reading.Errors().join('\n');
}

// Writes and reads through DayFile, which picks the format, so the choice of reader and writer is
// covered along with the formats themselves.
TEST(CalendarFileTest, BothFormatsRoundTripAccentsAndSeparators) {
    for (const TDayFileFormat format : {TDayFileFormat::ICalendar, TDayFileFormat::Csv}) {
        const QByteArray bytes = DayFile::Write(format, "000000000001", kAwkwardDays);
        const TFileReading reading = DayFile::Read(format, bytes);
        EXPECT_FALSE(reading.Refused()) << Joined(reading).toStdString();
        // Compares the whole list, so the order of the days must survive as well as their texts.
        EXPECT_EQ(reading.Days(), kAwkwardDays) << bytes.toStdString();
    }
}

// Checks the written bytes themselves, since a round trip would also pass if writer and reader
// shared the same mistake.
TEST(CalendarFileTest, ICalendarIsRfc5545AllDayEvents) {
    const QByteArray text =
        ICalendarFormat::Write("000000000001", {kAwkwardDays.at(1)},
                               QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    EXPECT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << text.toStdString();
    // DTEND is exclusive, so the single day 24 June ends on 20200625. The UID is built from the
    // operator's code and the day, so the same day written again keeps its UID. In SUMMARY the
    // comma and the semicolon get a backslash, while the quotes stay bare. Each line includes its
    // CRLF, so a longer value would not match.
    for (const char* line :
         {"DTSTART;VALUE=DATE:20200624\r\n", "DTEND;VALUE=DATE:20200625\r\n",
          "DTSTAMP:20260102T030405Z\r\n", "UID:000000000001-20200624@kov13000\r\n",
          "SUMMARY:São João\\, festa\\; \"junina\"\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(text.endsWith("END:VCALENDAR\r\n"));
}

// Texts a spreadsheet would run as formulas get an apostrophe; a text that starts with apostrophes
// and then a formula gets one more, so that the reader gives every text back exactly.
TEST(CalendarFileTest, CsvGuardsFormulasAndReadsThemBack) {
    // The first five start with the characters that need the guard: equals, plus, minus, at sign
    // and tab. The last two must stay unguarded: 'Citação' has no formula after its apostrophe,
    // and an equals sign inside a text is harmless.
    const TDayOffList days{
        {QDate(2021, 1, 1), QStringLiteral("=HYPERLINK(\"http://x\";\"clique\")")},
        {QDate(2021, 1, 2), QStringLiteral("+55 11")},
        {QDate(2021, 1, 3), QStringLiteral("-Recesso, meio dia")},
        {QDate(2021, 1, 4), QStringLiteral("@SUM(A1)")},
        {QDate(2021, 1, 5), QStringLiteral("\tTabulado")},
        {QDate(2021, 1, 6), QStringLiteral("'=já marcado")},
        {QDate(2021, 1, 7), QStringLiteral("''+1")},
        {QDate(2021, 1, 8), QStringLiteral("'Citação'")},
        {QDate(2021, 1, 9), QStringLiteral("Natal = festa")},
    };
    const QByteArray csv = CsvFormat::Write(days);
    // Guarding comes before quoting: the first text gets its apostrophe, then the field is quoted
    // because of its quotes, which are doubled. The third is quoted for its comma. '=já marcado
    // becomes ''=já marcado, and ''+1 becomes '''+1.
    EXPECT_EQ(QString::fromUtf8(csv),
              QStringLiteral("data,descricao\r\n"
                             "2021-01-01,\"'=HYPERLINK(\"\"http://x\"\";\"\"clique\"\")\"\r\n"
                             "2021-01-02,'+55 11\r\n"
                             "2021-01-03,\"'-Recesso, meio dia\"\r\n"
                             "2021-01-04,'@SUM(A1)\r\n"
                             "2021-01-05,'\tTabulado\r\n"
                             "2021-01-06,''=já marcado\r\n"
                             "2021-01-07,'''+1\r\n"
                             "2021-01-08,'Citação'\r\n"
                             "2021-01-09,Natal = festa\r\n"));
    // The reader takes off one apostrophe where apostrophes lead up to a formula character, so
    // '''+1 gives ''+1 again and 'Citação' keeps its own.
    const TFileReading reading = CsvFormat::Read(csv);
    EXPECT_FALSE(reading.Refused()) << Joined(reading).toStdString();
    EXPECT_EQ(reading.Days(), days);
}

// A field with a comma or quotes is enclosed in quotes, with the inner ones doubled. A day without
// a description still writes its comma, so the record keeps two fields, and the last record ends
// in CRLF too.
TEST(CalendarFileTest, CsvIsRfc4180) {
    EXPECT_EQ(CsvFormat::Write({kAwkwardDays.at(1), kAwkwardDays.at(3)}),
              QByteArray("data,descricao\r\n2020-06-24,\"São João, festa; \"\"junina\"\"\"\r\n"
                         "2020-12-31,\r\n"));
}

// One file as text and what reading it must show. `expected` is compared with the output of
// Shown(), so it holds either days and notes or a refusal's errors.
struct ReadCase {
    // Printed when the case fails; the cases are not separate tests, so this is what tells them
    // apart.
    const char* name;
    TDayFileFormat format;
    // Ends at the first zero byte, so a case cannot contain one. Line breaks are spelled out
    // because the reader must take both LF and CRLF.
    const char* text;
    // "dd/MM/yyyy description" lines, or the refusal's lines.
    const char* expected;
};

// Two-digit years fall between 1990 and 2089: 31/12/89 is 2089 and 01/01/90 is 1990. Bytes that
// are not UTF-8 are read as Windows-1252 with a note, unless another line has UTF-8 accents or a
// byte has no meaning there. iCalendar lines are unfolded before decoding, as a fold may split a
// character. An event from 27 to 30 December covers three days, and P1W from 3 January runs to the
// 9th. A cancelled event is skipped even when its time or RRULE would otherwise refuse the file.
const ReadCase kReads[] = {
    {"csv_lf_bom_and_brazilian_dates", TDayFileFormat::Csv,
     "\xEF\xBB\xBF"
     "data,descricao\n25/12/2021,Natal\n2021-11-02,Finados\n",
     "25/12/2021 Natal\n02/11/2021 Finados"},
    {"csv_with_semicolons_as_portuguese_spreadsheets_write", TDayFileFormat::Csv,
     "Data;Descricao\r\n25/12/2021;Natal, em família\r\n2021-11-02;\"Finados; feriado\"\r\n",
     "25/12/2021 Natal, em família\n02/11/2021 Finados; feriado"},
    {"csv_without_header_and_line_breaks_inside_quotes_put_on_one_line", TDayFileFormat::Csv,
     "2021-01-01,\"Ano\nNovo\"\r\n2021-01-02,\r\n2021-01-03,\"Dia \r\n\r\n de folga\r\n\"\r\n",
     "01/01/2021 Ano Novo\n02/01/2021 \n03/01/2021 Dia de folga"},
    {"csv_of_a_spreadsheet_in_windows_1252", TDayFileFormat::Csv,
     "Data;Descri\xE7\xE3o;;\r\n25/12/2021;Natal em fam\xEDlia;;\r\n1/5/2022;\x93"
     "Dia\x94 \x96 \x80;;\r\n",
     "25/12/2021 Natal em família\n01/05/2022 “Dia” – €\n"
     "[codificação do arquivo: Windows-1252 (não é UTF-8)]"},
    {"csv_mixing_utf8_and_another_encoding", TDayFileFormat::Csv,
     "2021-01-01,São João\r\n2021-01-02,Ca\xE7\x61\r\n",
     "linha 2: o texto não está em UTF-8, e outras linhas estão: salve o arquivo todo em UTF-8."},
    {"csv_with_bytes_windows_1252_leaves_undefined", TDayFileFormat::Csv,
     "2021-01-01,a\r\n2021-01-02,Ca\xE7\x61\r\n2021-01-03,\x81\r\n",
     "linha 3: o texto não está em UTF-8 nem em Windows-1252."},
    {"csv_header_in_any_case_with_or_without_accents", TDayFileFormat::Csv,
     "DATA;DESCRIÇÃO\r\n2021-11-02;Finados\r\n", "02/11/2021 Finados"},
    {"csv_header_naming_only_the_date", TDayFileFormat::Csv, "Data\n2021-11-02\n", "02/11/2021 "},
    {"csv_empty_columns_and_records_of_separators_only", TDayFileFormat::Csv,
     "\r\nData;Descrição;;\r\n;;\r\n25/12/2021;Natal;;\r\n ; ;\r\n\r\n26/12/2021;;\r\n;;;\r\n",
     "25/12/2021 Natal\n26/12/2021 "},
    {"csv_dates_as_spreadsheets_write_them", TDayFileFormat::Csv,
     "1/5/2025;a\r\n7/09/2025;b\r\n02/11/25;c\r\n15/11/95;d\r\n31/12/89;e\r\n01/01/90;f\r\n",
     "01/05/2025 a\n07/09/2025 b\n02/11/2025 c\n15/11/1995 d\n31/12/2089 e\n01/01/1990 f"},
    {"csv_dates_that_are_no_day", TDayFileFormat::Csv,
     "31/2/2025;a\r\n1/5/225;b\r\n5/13/2025;c\r\n1/5/2025;d;e\r\n",
     "linha 1: data inválida: \"31/2/2025\" (use AAAA-MM-DD ou DD/MM/AAAA).\n"
     "linha 2: data inválida: \"1/5/225\" (use AAAA-MM-DD ou DD/MM/AAAA).\n"
     "linha 3: data inválida: \"5/13/2025\" (use AAAA-MM-DD ou DD/MM/AAAA).\n"
     "linha 4: 3 campos; esperados data e descrição."},
    {"csv_first_row_that_names_other_columns", TDayFileFormat::Csv,
     "Dia;Feriado\r\n2021-11-02;Finados\r\nData;Descrição\r\n",
     "linha 1: data inválida: \"Dia\" (use AAAA-MM-DD ou DD/MM/AAAA); um cabeçalho nomeia as "
     "colunas data e descricao.\n"
     "linha 3: data inválida: \"Data\" (use AAAA-MM-DD ou DD/MM/AAAA)."},
    {"csv_formula_guard_removed_from_quoted_and_plain_fields", TDayFileFormat::Csv,
     "data,descricao\r\n2021-01-01,\"'=HYPERLINK(\"\"x\"\")\"\r\n2021-01-02,''-1\r\n"
     "2021-01-03,'Ana'\r\n2021-01-04,=1+1\r\n",
     "01/01/2021 =HYPERLINK(\"x\")\n02/01/2021 '-1\n03/01/2021 'Ana'\n04/01/2021 =1+1"},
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

    {"ical_event_over_three_days_and_folded_summary", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:1\r\n"
     "DTSTART;VALUE=DATE:20211227\r\nDTEND;VALUE=DATE:20211230\r\nSUMMARY:Férias \r\n"
     " coletivas\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
     "END:VEVENT\r\nEND:VCALENDAR\r\n",
     "27/12/2021 Férias coletivas\n28/12/2021 Férias coletivas\n29/12/2021 Férias coletivas"},
    {"ical_folded_inside_utf8_characters", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\nSUMMARY:F\xC3\r\n"
     " \xA9rias de fim de ano \xE2\x82\r\n\t\xAC\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "27/12/2021 Férias de fim de ano €"},
    {"ical_not_utf8_after_unfolding", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\nSUMMARY:F\xC3\r\n"
     " rias\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 4: o texto não está em UTF-8."},
    {"ical_duration_in_days_and_weeks", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211230\r\nDURATION:P2D\r\n"
     "SUMMARY:Recesso\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20220103\r\n"
     "DURATION:P1W\r\nSUMMARY:Férias\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "30/12/2021 Recesso\n31/12/2021 Recesso\n03/01/2022 Férias\n04/01/2022 Férias\n"
     "05/01/2022 Férias\n06/01/2022 Férias\n07/01/2022 Férias\n08/01/2022 Férias\n"
     "09/01/2022 Férias"},
    {"ical_durations_that_are_not_whole_days", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211230\r\nDURATION:PT36H\r\n"
     "END:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211230\r\nDURATION:-P1D\r\n"
     "END:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211230\r\nDURATION:P2D\r\n"
     "DTEND;VALUE=DATE:20220101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "linha 4: DURATION com horas: só eventos de dia inteiro (em dias ou semanas) são aceitos.\n"
     "linha 8: DURATION deve ser de 1 a 366 dias.\n"
     "linha 12: DTEND e DURATION no mesmo evento: use um dos dois."},
    {"ical_cancelled_events_skipped_and_counted_tentative_ones_read", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211224\r\nSTATUS:CANCELLED\r\n"
     "SUMMARY:Véspera\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSTATUS:TENTATIVE\r\n"
     "DTSTART;VALUE=DATE:20211231\r\nSUMMARY:Talvez\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
     "DTSTART:20211227T080000\r\nRRULE:FREQ=WEEKLY\r\nstatus:cancelled\r\nEND:VEVENT\r\n"
     "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211225\r\nSTATUS:CONFIRMED\r\nSUMMARY:Natal\r\n"
     "END:VEVENT\r\nEND:VCALENDAR\r\n",
     "31/12/2021 Talvez\n25/12/2021 Natal\n[eventos cancelados ignorados: 2]"},
    {"ical_line_breaks_in_a_summary_become_spaces", TDayFileFormat::ICalendar,
     "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20211227\r\n"
     "SUMMARY:Recesso\\nde fim\\N\\nde ano\\n\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "27/12/2021 Recesso de fim de ano"},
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

// The days, then the summary's notes in brackets; or the refusal.
QString Shown(const TFileReading& reading) {
    // A refusal shows only the errors, so a case that expects one says nothing about days read
    // before the bad line.
    if (reading.Refused()) return Joined(reading);
    QStringList lines;
    // The space belongs to the date format, so a day without a description ends in a space, as in
    // "26/12/2021 ". Days come in the order of the file, not sorted: the case with cancelled
    // events shows 31 December before the 25th.
    for (const TDayOff& day : reading.Days())
        lines << day.day.toString("dd/MM/yyyy ") + day.description;
    // Notes accompany an accepted reading, such as the encoding that was assumed or the number of
    // cancelled events. Showing them makes an unexpected note fail a case too.
    for (const QString& note : reading.Notes()) lines << '[' + note + ']';
    return lines.join('\n');
}

// Runs the whole table in one test. The expectations do not stop it, so one run lists every
// failing case. Refusals gather all the errors of a file, each with its line number, and a record
// that spans lines is named by the line where it starts. The limit of 40 counts characters, not
// bytes: 41 times ç is refused as 41, although it takes 82 bytes.
TEST(CalendarFileTest, ReadingTable) {
    // Compared as UTF-8 std::string, so that a failure prints readable text.
    for (const ReadCase& c : kReads)
        EXPECT_EQ(Shown(DayFile::Read(c.format, QByteArray(c.text))).toStdString(), c.expected)
            << c.name;
}

// The arguments are the option, the file name and a fallback, and they count in that order.
TEST(CalendarFileTest, FormatFromOptionOrExtension) {
    // The extension matches in any case.
    EXPECT_EQ(DayFile::FormatOf("", "dias.ICS", std::nullopt), TDayFileFormat::ICalendar);
    EXPECT_EQ(DayFile::FormatOf("", "dias.csv", std::nullopt), TDayFileFormat::Csv);
    // An explicit option wins over an extension that says otherwise.
    EXPECT_EQ(DayFile::FormatOf("csv", "dias.ics", std::nullopt), TDayFileFormat::Csv);
    // With neither an option nor a file name, the fallback decides.
    EXPECT_EQ(DayFile::FormatOf("", "", TDayFileFormat::ICalendar), TDayFileFormat::ICalendar);
    // An unknown extension without a fallback is a usage error rather than a guess from the
    // contents.
    EXPECT_THROW(DayFile::FormatOf("", "dias.txt", std::nullopt), EUsage);
    // An unknown option is refused even though the extension alone would have been enough, so a
    // mistyped option is not passed over.
    EXPECT_THROW(DayFile::FormatOf("xlsx", "dias.csv", std::nullopt), EUsage);
}

}  // namespace
