// kov_ferioper run as a process against the real server, with the server's SQLite file as the
// general database (as the host uses it by default).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "DayOff.h"
#include "HttpClient.h"
#include "OwnerOnlyFile.h"
#include "ProcessRun.h"
#include "QtEnglish.h"
#include "TestServer.h"

namespace {

// Codes are stored as twelve digits with leading zeros. The tool pads what it is given, so a test
// may pass "3" and find the rows under kCarla, or pass "77" and see 000000000077 named in the
// error.
const QString kAna = QStringLiteral("000000000001");
const QString kBruno = QStringLiteral("000000000002");
const QString kCarla = QStringLiteral("000000000003");
const QString kInactive = QStringLiteral("000000000009");

// Starts a fresh server with four operators for each test and runs the tool as a child process
// against it. Results are judged from outside: exit code, the two output streams, and the rows
// read straight from the server's database.
class FerioperProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.AddOperator(kAna, QStringLiteral("Ana Conceição"));
        server.AddOperator(kBruno, QStringLiteral("Bruno"));
        server.AddOperator(kCarla, QStringLiteral("Carla"));
        server.AddOperator(kInactive, QStringLiteral("Inativo"), false);
    }

    // The connection options go before the test's own arguments, so a case can pass --porta again
    // to override the fixture's, as "server_not_there" does. The port is read at each call, which
    // keeps the helper usable after server.Restart().
    TProcessRun Tool(const QStringList& args) {
        return RunProcessToEnd(QStringLiteral(KOV_FERIOPER_BIN),
                               QStringList{"--porta", QString::number(server.Port()), "--banco",
                                           "sqlite:" + server.DatabasePath()} +
                                   args);
    }

    // "YYYY-MM-DD description" of the operator's stored days, in date order.
    QStringList Stored(const QString& code) {
        // The two columns are joined with one space even when the description is empty, so a day
        // without text reads "2020-04-21 " with a trailing space. Expected lists must keep that
        // space.
        QStringList days;
        for (const QVariantList& row : server.Query(
                 "SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? ORDER BY 1",
                 {code}))
            days << row[0].toString() + " " + row[1].toString();
        return days;
    }
    // Snapshot of the four fixture operators, used to show that a run wrote nothing. Rows of an
    // operator a test adds itself are not included; such a test must ask Stored for that code.
    QStringList AllStored() {
        QStringList rows;
        for (const QString& code : {kAna, kBruno, kCarla, kInactive})
            for (const QString& day : Stored(code)) rows << code + " " + day;
        return rows;
    }

    // Writes the bytes exactly as given, so tests control line endings and encoding. The QFile is
    // closed when it leaves scope, which puts the content on disk before the tool opens the path.
    // The check is EXPECT because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = server.TempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TTestServer server;
};

// In date order and in the format Stored builds, so the lists compare directly. Tests change
// single entries by position: index 2 is 21 April and the last is 25 December. The length, 9, is
// also the count expected in the summaries.
const QStringList kHolidays2020{"2020-01-01 Confraternização Universal",
                                "2020-04-10 Paixão de Cristo",
                                "2020-04-21 Tiradentes",
                                "2020-05-01 Dia do Trabalho",
                                "2020-09-07 Independência do Brasil",
                                "2020-10-12 Nossa Senhora Aparecida",
                                "2020-11-02 Finados",
                                "2020-11-15 Proclamação da República",
                                "2020-12-25 Natal"};

TEST_F(FerioperProcessTest, ApplyToEveryActiveOperatorKeepsTheDaysTheyHave) {
    // Two kinds of existing day: one with its own description and one with an empty description.
    // The second shows that a day counts as taken because its row exists, not because it has text.
    server.AddDay(kAna, QDate(2020, 12, 25), QStringLiteral("Ceia em família"));
    server.AddDay(kBruno, QDate(2020, 4, 21), QString());

    const TProcessRun run = Tool({"aplicar", "--feriados", "2020", "--todos"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The expected list is the full year with the operator's own text in place of "Natal": the
    // eight missing days are added and the existing one is left as it was.
    QStringList ana = kHolidays2020;
    ana.last() = "2020-12-25 Ceia em família";
    EXPECT_EQ(Stored(kAna), ana);
    QStringList bruno = kHolidays2020;
    bruno[2] = "2020-04-21 ";
    EXPECT_EQ(Stored(kBruno), bruno);
    EXPECT_EQ(Stored(kCarla), kHolidays2020);
    EXPECT_EQ(Stored(kInactive), QStringList());
    EXPECT_TRUE(run.out.contains(kAna + " 25/12/2020 mantido (já cadastrado: Ceia em família)"));
    EXPECT_TRUE(run.out.contains(kBruno + " 21/04/2020 mantido (já cadastrado: )"));
    EXPECT_TRUE(run.out.contains(kCarla + " 25/12/2020 incluído: Natal"));
    // Three active operators with nine holidays make 27 days; two were already there, which leaves
    // 25 included and 2 kept. The check uses endsWith, so nothing may follow the summary.
    EXPECT_TRUE(
        run.out.endsWith("Resumo: operadores afetados: 3; dias incluídos: 25; dias mantidos: 2.\n"))
        << run.out.toStdString();
    // Standard error must be empty on a normal run. Warnings go there, as the test with days in
    // 2100 shows.
    EXPECT_EQ(run.err, QString()) << "2020 is a year the screen shows";
}

// On the server machine the tool is run without --banco and --porta: like the host, it takes them
// from kov_host.conf (here the user's, before /etc/kov13000/kov_host.conf).
TEST_F(FerioperProcessTest, TheHostsSettingsFileNamesTheServerAndTheGeneralDatabase) {
    // Stands in for the user's configuration directory. The file has to sit in a kov13000
    // subdirectory, which is created first because QFile does not create directories.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("kov13000"));
    QFile settings(config.filePath("kov13000/kov_host.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("porta = %1\nbanco = sqlite:%2\n")
                       .arg(server.Port())
                       .arg(server.DatabasePath())
                       .toUtf8());
    // Closing flushes Qt's write buffer. Without it the child process could find an empty or
    // partial settings file.
    settings.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The copy of the system environment keeps what the child needs to start, and only the
    // configuration directory is replaced, so settings of the user running the tests are not
    // picked up from there.
    environment.insert("XDG_CONFIG_HOME", config.path());

    // Calls RunProcessToEnd directly because Tool would add --porta and --banco, and the settings
    // file would then not be what names the server.
    const TProcessRun run =
        RunProcessToEnd(QStringLiteral(KOV_FERIOPER_BIN),
                        {"aplicar", "--feriados", "2020", "--todos"}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Stored(kCarla), kHolidays2020);
}

TEST_F(FerioperProcessTest, ARerunAfterAnInterruptedApplyWritesEachDayOnce) {
    // Bruno's write fails on the server, as an interrupted run leaves him without his days.
    server.Exec("CREATE TRIGGER stop_bruno BEFORE INSERT ON FERIOPER WHEN NEW.CDOPERADOR = '" +
                kBruno + "' BEGIN SELECT RAISE(ABORT, 'gravação interrompida'); END");
    // Several codes may be given to one --para, separated by commas; the rerun below repeats the
    // option instead. Both forms must select the same two operators.
    const TProcessRun first =
        Tool({"aplicar", "--feriados", "2020", "--para", kAna + "," + kBruno});
    // One failed operator is enough for exit code 1, although the other operator's days were
    // stored and stay stored.
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(first.err.contains("Operador " + kBruno + ": nada foi gravado"))
        << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("operadores com falha: 1")) << first.out.toStdString();
    EXPECT_EQ(Stored(kAna), kHolidays2020);
    // The trigger aborts the insert, and no part of this operator's year may remain. The unit of
    // work is one operator, not the whole run.
    EXPECT_EQ(Stored(kBruno), QStringList()) << "all or nothing for one operator";

    // With the trigger gone the same selection succeeds. The first operator's nine days are found
    // and kept and the second's nine are written, so the summary says 1 affected, 9 included and 9
    // kept.
    server.Exec("DROP TRIGGER stop_bruno");
    const TProcessRun rerun =
        Tool({"aplicar", "--feriados", "2020", "--para", kAna, "--para", kBruno});
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    EXPECT_EQ(Stored(kAna), kHolidays2020);
    EXPECT_EQ(Stored(kBruno), kHolidays2020);
    EXPECT_TRUE(rerun.out.endsWith(
        "Resumo: operadores afetados: 1; dias incluídos: 9; dias mantidos: 9.\n"))
        << rerun.out.toStdString();
}

TEST_F(FerioperProcessTest, EveryWritingCommandSimulatesWithoutWriting) {
    // Gives the copy command a day in 2020 to offer the others; without it there would be nothing
    // to include and the " a incluir: " check would fail for that command.
    server.AddDay(kAna, QDate(2020, 7, 1), QStringLiteral("Aniversário"));
    const QString csv = WriteFile("dias.csv", "data,descricao\r\n2020-08-01,Férias\r\n");
    // One entry for each way of naming days: holidays, a range, a file and another operator's
    // year. The range mixes dd/mm/yyyy with yyyy-mm-dd on purpose, as both forms are accepted in
    // one command.
    const QStringList commands[] = {
        {"aplicar", "--feriados", "2020", "--todos", "--simular"},
        {"aplicar", "--de", "01/12/2020", "--ate", "2020-12-03", "--descricao", "Recesso", "--para",
         kBruno, "--simular"},
        {"importar", csv, "--para", kBruno, "--simular"},
        {"copiar", kAna, "2020", "--todos", "--simular"},
    };
    // Taken after the seeding, so it holds the one row added above. Comparing against it after
    // each command catches removed or altered rows as well as new ones.
    const QStringList before = AllStored();
    for (const QStringList& command : commands) {
        const TProcessRun run = Tool(command);
        EXPECT_EQ(run.exitCode, 0) << command.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(" a incluir: ")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("Simulação: nada foi gravado.")) << run.out.toStdString();
        EXPECT_EQ(AllStored(), before) << command.join(' ').toStdString();
    }
}

TEST_F(FerioperProcessTest, ARangeWithADescription) {
    // The range includes both ends and crosses a year boundary: 30 and 31 December plus 1 and 2
    // January make four rows.
    const TProcessRun run = Tool({"aplicar", "--de", "30/12/2099", "--ate", "02/01/2100",
                                  "--descricao", "Férias coletivas", "--para", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Stored(kCarla),
              (QStringList{"2099-12-30 Férias coletivas", "2099-12-31 Férias coletivas",
                           "2100-01-01 Férias coletivas", "2100-01-02 Férias coletivas"}));
    // Days the screen as installed cannot show are written, with a warning.
    EXPECT_EQ(run.err,
              "Aviso: dias fora dos anos que a tela mostra (1990 a 2099), gravados mesmo "
              "assim: 01/01/2100, 02/01/2100.\n");
}

TEST_F(FerioperProcessTest, ExportThenImportToAnotherOperatorGivesTheSameDays) {
    // Descriptions chosen to strain both formats: commas, semicolons and quotes that need
    // escaping, multi-byte letters, text beginning with "=" and text beginning with an apostrophe.
    // They must come back unchanged, including the leading characters. The 2021 day is there to be
    // left out by --ano 2020.
    const TDayOffList days{{QDate(2020, 1, 1), QStringLiteral("Confraternização Universal")},
                           {QDate(2020, 6, 24), QStringLiteral("São João, \"festa\"; junina")},
                           {QDate(2020, 12, 24), QStringLiteral("Véspera de Natal: ção ção ção ã")},
                           {QDate(2020, 7, 1), QStringLiteral("=HYPERLINK(\"http://x\")")},
                           {QDate(2020, 7, 2), QStringLiteral("'-1 dia")},
                           {QDate(2021, 3, 1), QStringLiteral("Outro ano")}};
    for (const TDayOff& day : days) server.AddDay(kAna, day.day, day.description);
    for (const char* extension : {"ics", "csv"}) {
        // Clears the previous round's import. Otherwise the csv round would find the days already
        // stored by the ics round and pass without importing anything.
        server.Exec("DELETE FROM FERIOPER WHERE CDOPERADOR <> ?", {kAna});
        const QString path = server.TempPath(QStringLiteral("ana.%1").arg(extension));
        // No --formato is passed here or to the import, so the path with its extension is all the
        // tool is told about the format.
        const TProcessRun exported = Tool({"exportar", "1", "--ano", "2020", "--arquivo", path});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        // Six days are stored but one is in 2021, so five are exported.
        EXPECT_TRUE(exported.out.contains("5 dia(s) do operador " + kAna));
        const TProcessRun imported = Tool({"importar", path, "--para", kCarla});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        QStringList expected = Stored(kAna);
        // Stored sorts by date, so the last entry is the 2021 day, the one the export left out.
        expected.removeLast();
        EXPECT_EQ(Stored(kCarla), expected) << extension;
    }
}

// Python's icalendar (a Debian package), a parser of its own, reads what the tool exported.
TEST_F(FerioperProcessTest, AnIndependentParserReadsTheICalendarExport) {
    const QString folded = QStringLiteral("Férias: ção ção ção ção ção ção ção ção ção");
    server.AddDay(kAna, QDate(2020, 6, 24), QStringLiteral("São João, \"festa\"; junina"));
    server.AddDay(kAna, QDate(2020, 12, 31), folded);
    const QString path = server.TempPath(QStringLiteral("ana.ics"));
    ASSERT_EQ(Tool({"exportar", kAna, "--arquivo", path}).exitCode, 0);
    // Python runs the text after -c with the next argument as sys.argv[1], which is the exported
    // file. It is opened as bytes so that decoding is left to the parser.
    const TProcessRun parsed = RunProcessToEnd(
        QStringLiteral("/usr/bin/python3"),
        {"-c",
         "import sys\n"
         "from icalendar import Calendar\n"
         "cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
         "for e in cal.walk('VEVENT'):\n"
         "    print(e.decoded('dtstart'), e.decoded('dtend'), e['uid'], e['summary'])\n",
         path});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err.toStdString();
    // An all-day event's end date is exclusive, so one day off on 24 June ends on the 25th, and 31
    // December ends on 1 January of the next year. The uid is built from operator code and date,
    // which makes it distinct for each stored day.
    EXPECT_EQ(parsed.out, "2020-06-24 2020-06-25 " + kAna +
                              "-20200624@kov13000 São João, \"festa\"; junina\n"
                              "2020-12-31 2021-01-01 " +
                              kAna + "-20201231@kov13000 " + folded + "\n");
}

TEST_F(FerioperProcessTest, ExportToStandardOutput) {
    server.AddDay(kAna, QDate(2020, 6, 24), QStringLiteral("São João"));
    const TProcessRun run = Tool({"exportar", kAna, "--formato", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without --arquivo the file itself goes to standard output. The exact match means no summary
    // or notice may be mixed in, and the CRLF line ends must survive, since the output may be
    // redirected to a file.
    EXPECT_EQ(run.out, QStringLiteral("data,descricao\r\n2020-06-24,São João\r\n"));
}

TEST_F(FerioperProcessTest, AppliedHolidaysFollowEachYearsLaw) {
    // In 2000 Good Friday fell on 21 April, the same date as Tiradentes. The two share one row
    // with both names joined by "; ", so the year has eight dates instead of nine.
    const TProcessRun run2000 = Tool({"aplicar", "--feriados", "2000", "--para", kAna});
    ASSERT_EQ(run2000.exitCode, 0) << run2000.err.toStdString();
    EXPECT_EQ(Stored(kAna), (QStringList{
                                "2000-01-01 Confraternização Universal",
                                "2000-04-21 Tiradentes; Paixão de Cristo",
                                "2000-05-01 Dia do Trabalho",
                                "2000-09-07 Independência do Brasil",
                                "2000-10-12 Nossa Senhora Aparecida",
                                "2000-11-02 Finados",
                                "2000-11-15 Proclamação da República",
                                "2000-12-25 Natal",
                            }));
    // The second holiday on 21 April must be merged before writing. If it were sent as a separate
    // day, it would be reported as kept because of the first.
    EXPECT_FALSE(run2000.out.contains("mantido (")) << run2000.out.toStdString();
    EXPECT_TRUE(run2000.out.endsWith(
        "Resumo: operadores afetados: 1; dias incluídos: 8; dias mantidos: 0.\n"))
        << run2000.out.toStdString();

    // A year with a holiday that 2020 lacks: the general elections of 3 October bring the total to
    // ten days, one more than the nine of 2020.
    const TProcessRun run1994 = Tool({"aplicar", "--feriados", "1994", "--para", kBruno});
    ASSERT_EQ(run1994.exitCode, 0) << run1994.err.toStdString();
    EXPECT_TRUE(Stored(kBruno).contains("1994-10-03 Eleições gerais"))
        << Stored(kBruno).join(", ").toStdString();
    EXPECT_EQ(Stored(kBruno).size(), 10);
}

// What the reading noted ends the summary: cancelled events skipped, a file read as Windows-1252.
TEST_F(FerioperProcessTest, ImportSummarySaysWhatTheReadingNoted) {
    // Two events that test the reading rules. The cancelled one must give no day. The tentative
    // one is imported, and its duration of two days starting on 30 December covers the 30th and
    // 31st. The escaped line break in its summary becomes a space in the stored description.
    const QString ics = WriteFile(
        "dias.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:1\r\n"
        "DTSTART;VALUE=DATE:20201224\r\nSTATUS:CANCELLED\r\nSUMMARY:Véspera\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20201230\r\nDURATION:P2D\r\n"
        "STATUS:TENTATIVE\r\nSUMMARY:Recesso\\nde fim de ano\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const TProcessRun fromIcs = Tool({"importar", ics, "--para", kAna});
    ASSERT_EQ(fromIcs.exitCode, 0) << fromIcs.err.toStdString();
    EXPECT_EQ(Stored(kAna), (QStringList{"2020-12-30 Recesso de fim de ano",
                                         "2020-12-31 Recesso de fim de ano"}));
    EXPECT_TRUE(
        fromIcs.out.endsWith("Resumo: operadores afetados: 1; dias incluídos: 2; dias "
                             "mantidos: 0; eventos cancelados ignorados: 1.\n"))
        << fromIcs.out.toStdString();

    // A semicolon-separated file with empty trailing columns and one blank row, which is skipped.
    // Dates are read day first: 1/5/2020 is 1 May, and 7/9/20 is 7 September 2020. The bytes E7,
    // E3 and EA are ç, ã and ê in Windows-1252 and do not form valid UTF-8 here, which leads to
    // the note in the summary.
    const QString csv = WriteFile("dias.csv",
                                  "Data;Descri\xE7\xE3o;;\r\n1/5/2020;Dia do Trabalho;;\r\n;;\r\n"
                                  "7/9/20;Independ\xEAncia;;\r\n");
    const TProcessRun fromCsv = Tool({"importar", csv, "--para", kBruno});
    ASSERT_EQ(fromCsv.exitCode, 0) << fromCsv.err.toStdString();
    EXPECT_EQ(Stored(kBruno),
              (QStringList{"2020-05-01 Dia do Trabalho", "2020-09-07 Independência"}));
    EXPECT_TRUE(
        fromCsv.out.endsWith("Resumo: operadores afetados: 1; dias incluídos: 2; dias "
                             "mantidos: 0; codificação do arquivo: Windows-1252 (não é "
                             "UTF-8).\n"))
        << fromCsv.out.toStdString();
}

// One file that must be refused. The name labels failures, the file name supplies the extension,
// and the reason is the UTF-8 text expected on standard error, including the line number.
struct RefusedFile {
    const char* name;
    const char* file;
    const char* content;
    const char* reason;
};

const RefusedFile kRefused[] = {
    {"malformed_icalendar", "dias.ics",
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20201201\r\n"
     "SUMMARY:bom\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nNatal sem dois-pontos\r\n"
     "DTSTART;VALUE=DATE:20201202\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     "  linha 9: linha que o iCalendar não admite: \"Natal sem dois-pontos\"."},
    {"csv_description_of_41_characters", "dias.csv",
     "data,descricao\r\n2020-12-01,bom\r\n2020-12-02,Descrição longa demais para o campo: 41 c\r\n",
     "  linha 3: a descrição tem 41 caracteres; o máximo é 40."},
};

TEST_F(FerioperProcessTest, AFileThatDoesNotParseIsRefusedWithItsLinesAndNothingWritten) {
    for (const RefusedFile& c : kRefused) {
        const QString path = WriteFile(c.file, c.content);
        const TProcessRun run = Tool({"importar", path, "--todos"});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.contains("O arquivo " + path + " foi recusado; nada foi gravado."))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        // Checked inside the loop, so a row left by the first file is reported under its own name.
        EXPECT_EQ(AllStored(), QStringList()) << c.name;
    }
}

// The source has two days in 2020 and one in 2019. One target already has 24 December, which must
// keep its own text.
TEST_F(FerioperProcessTest, CopyAYearToOthersKeepsTheirDays) {
    server.AddDay(kAna, QDate(2020, 3, 1), QStringLiteral("Aniversário da empresa"));
    server.AddDay(kAna, QDate(2020, 12, 24), QStringLiteral("Véspera"));
    server.AddDay(kAna, QDate(2019, 12, 24), QStringLiteral("Ano anterior"));
    server.AddDay(kBruno, QDate(2020, 12, 24), QStringLiteral("Plantão"));
    const TProcessRun run = Tool({"copiar", kAna, "2020", "--todos"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Stored(kBruno),
              (QStringList{"2020-03-01 Aniversário da empresa", "2020-12-24 Plantão"}));
    EXPECT_EQ(Stored(kCarla),
              (QStringList{"2020-03-01 Aniversário da empresa", "2020-12-24 Véspera"}));
    EXPECT_EQ(Stored(kAna).size(), 3) << "the source is left out";
    EXPECT_TRUE(run.out.contains(kBruno + " 24/12/2020 mantido (já cadastrado: Plantão)"));
    // One day is new for kBruno and two for kCarla, which gives 3 included; the 24 December that
    // kBruno already had is the 1 kept.
    EXPECT_TRUE(
        run.out.endsWith("Resumo: operadores afetados: 2; dias incluídos: 3; dias mantidos: 1.\n"))
        << run.out.toStdString();
}

// Does not use the fixture, because the server has to be started with its token file as a
// constructor argument. The directory is declared before the server, so it is destroyed after it.
TEST(FerioperTokenTest, TheHostsTokenFileOpensAServerThatAsksForIt) {
    QTemporaryDir dir;
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    ASSERT_TRUE(WriteOwnerOnlyFile(tokenFile, "segredo-81723-0123456789abcdefghijklmnopqrstuv\n"));
    TTestServer server(TTestServer::Store::SQLite, {QStringLiteral("--token-file"), tokenFile});
    server.AddOperator(kAna, QStringLiteral("Ana"));
    // The same command runs with and without the token, so the differing exit codes come from the
    // token alone.
    for (const bool withToken : {true, false}) {
        QStringList args{"--porta", QString::number(server.Port()), "--banco",
                         "sqlite:" + server.DatabasePath()};
        if (withToken) args << "--token-file" << tokenFile;
        const TProcessRun run =
            RunProcessToEnd(QStringLiteral(KOV_FERIOPER_BIN),
                            args + QStringList{"aplicar", "--feriados", "2020", "--todos"});
        EXPECT_EQ(run.exitCode, withToken ? 0 : 1) << run.err.toStdString();
    }
    // A single operator is registered, so the run with the token leaves nine rows. QList's value()
    // returns an empty value when the query gives no row, so the check would fail with 0 instead
    // of crashing.
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM FERIOPER").value(0).value(0).toInt(), 9);
}

// The server ends right after committing the second operator's days, before it answers: the
// tool cannot know whether they were stored. It names who is done, who is in doubt and who was
// not begun, says a rerun is safe, and a rerun writes each day once.
TEST_F(FerioperProcessTest, AnApplyCutShortNamesWhoIsDoneInDoubtAndNotBegun) {
    if (!TTestServer::Help().contains("--test-exit-after-commit"))
        GTEST_SKIP() << "this kov_appserver has no --test-exit-after-commit";
    server.AddOperator(QStringLiteral("000000000004"), QStringLiteral("Davi"));
    // The server ends itself on its second commit. Operators are handled in code order, so kAna is
    // confirmed, kBruno is committed without an answer, and the remaining two are never sent.
    server.Restart({"--test-exit-after-commit", "2"});
    const TProcessRun cut = Tool({"aplicar", "--feriados", "2020", "--todos"});
    EXPECT_EQ(cut.exitCode, 1) << cut.err.toStdString();
    const QString report = cut.err;
    EXPECT_TRUE(report.contains("A execução foi interrompida: ")) << report.toStdString();
    EXPECT_TRUE(report.contains("Operadores concluídos: " + kAna + ".")) << report.toStdString();
    EXPECT_TRUE(report.contains(
        "Operador em dúvida (a gravação pode ter sido feita ou não): " + kBruno + "."))
        << report.toStdString();
    // The list ends with the fourth code, so the inactive operator is not reported as waiting: it
    // was never part of the run.
    EXPECT_TRUE(report.contains("Operadores não iniciados: " + kCarla + ", 000000000004."))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains("Executar o mesmo comando de novo é seguro: os dias já "
                        "cadastrados são mantidos, e cada dia é gravado uma vez só."))
        << report.toStdString();
    // The summary counts only operators whose write was confirmed, so the one in doubt is left out
    // of it even though the days turn out to be stored.
    EXPECT_TRUE(cut.out.contains("Resumo: operadores afetados: 1;")) << cut.out.toStdString();
    // Waits until the process is gone before the database is read, so the row check does not race
    // the server's shutdown.
    EXPECT_TRUE(server.WaitForExit());
    EXPECT_EQ(Stored(kBruno), kHolidays2020) << "the commit the server made before it ended";

    // Restarted without the option; otherwise the server would end again on the rerun's second
    // commit.
    server.Restart();
    const TProcessRun rerun = Tool({"aplicar", "--feriados", "2020", "--todos"});
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
    for (const QString& code : {kAna, kBruno, kCarla, QStringLiteral("000000000004")})
        EXPECT_EQ(Stored(code), kHolidays2020) << code.toStdString();
}

TEST_F(FerioperProcessTest, AllOperatorsWhenNoneIsActiveIsAnError) {
    server.Exec("UPDATE OPERADOR SET IDOPERATIVO = 'I'");
    // An empty selection must be reported as an error, not as a successful run over zero
    // operators, because it may mean the wrong general database was opened. That is why the
    // message must mention the settings directory and no summary may be printed.
    for (const QStringList& args : {QStringList{"aplicar", "--feriados", "2020", "--todos"},
                                    QStringList{"copiar", kAna, "2020", "--todos"}}) {
        const TProcessRun run = Tool(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Nenhum operador ativo no banco de dados geral") &&
                    run.err.contains("/etc/kov13000/"))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("Resumo")) << run.out.toStdString();
    }
    EXPECT_EQ(AllStored(), QStringList());
}

// One command line that must fail. Exit code 2 marks a line that is wrong in itself, such as a
// missing command or an invalid year; 1 marks a well-formed request that failed when carried out,
// such as an unknown operator or a server that does not answer.
struct RefusedLine {
    const char* name;
    QStringList args;
    int exitCode;
    const char* message;
};

TEST_F(FerioperProcessTest, ItsHelpIsInPortuguese) {
    const TProcessRun run = Tool({"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Uso: kov_ferioper")) << run.out.toStdString();
    // Both streams are searched, so text that Qt supplies in English is caught wherever it is
    // printed.
    EXPECT_EQ(QtEnglishIn(run.out + run.err), QStringList()) << run.out.toStdString();
}

TEST_F(FerioperProcessTest, CommandLinesItCannotRun) {
    // The long description is 41 times ç, a letter of two bytes in UTF-8, and the message must
    // still say 41. In "server_not_there" the second --porta has to win over the one added by
    // Tool. The last case fails with 1 because this server was started without a token file, so no
    // token is tied to an operator.
    const RefusedLine cases[] = {
        {"no_command", {}, 2, "Falta o comando."},
        {"unknown_option", {"aplicar", "--feriado", "2020"}, 2, "opção desconhecida: --feriado"},
        {"year_before_1990", {"feriados", "1989"}, 2, "ano inválido: 1989"},
        {"no_targets", {"aplicar", "--feriados", "2020"}, 2, "--para CODIGO"},
        {"both_sources",
         {"aplicar", "--feriados", "2020", "--de", "01/01/2020", "--todos"},
         2,
         "um dos dois"},
        {"description_too_long",
         {"aplicar", "--de", "01/01/2020", "--ate", "01/01/2020", "--descricao",
          QString(41, QChar(0xE7)), "--todos"},
         2,
         "a descrição tem 41 caracteres"},
        {"unknown_operator",
         {"aplicar", "--feriados", "2020", "--para", "77"},
         1,
         "O operador 000000000077 não está cadastrado"},
        {"server_not_there", {"--porta", "1", "exportar", "1"}, 1, "Não foi possível conectar"},
        {"export_of_unknown_operator",
         {"exportar", "77"},
         1,
         "O operador 000000000077 não está cadastrado"},
        {"history_without_code", {"historico"}, 2, "informe o código do operador"},
        {"purge_with_range",
         {"historico", "1", "--expurgar-antes", "01/01/2020", "--de", "01/01/2019"},
         2,
         "não se combina"},
        {"purge_without_tied_token",
         {"historico", "--expurgar-antes", "01/01/2020"},
         1,
         "Expurgo do histórico recusado"},
    };
    for (const RefusedLine& c : cases) {
        const TProcessRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << run.err.toStdString();
    }
    EXPECT_EQ(AllStored(), QStringList());
}

}  // namespace

namespace {

TEST_F(FerioperProcessTest, HistoryShowsEachChangeWithTheSessionsOperator) {
    // Run before any change exists: an empty history is a success with a message of its own, not
    // an error.
    const TProcessRun none =
        Tool({"historico", kBruno, "--de", "01/12/2020", "--ate", "31/12/2020"});
    ASSERT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_EQ(none.out, "Nenhuma alteração registrada de 01/12/2020 a 31/12/2020.\n");
    const TProcessRun applied = Tool({"--operador", "3", "aplicar", "--de", "24/12/2020", "--ate",
                                      "25/12/2020", "--descricao", "Recesso", "--para", kBruno});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();

    // The dates filter by the day off, not by when the change was made. Both days were changed
    // just now, yet asking from 25 December must leave out the 24th, so the output is the header
    // and one row.
    const TProcessRun run = Tool({"historico", kBruno, "--de", "25/12/2020"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines.at(0).simplified(),
              "CDOPERADOR DTFERIOPER TPALTERACAO DSANTERIOR DSNOVA DTALTERACAO CDOPERSESSAO");
    // The moment is today's, in UTC, with its time of day.
    const QString today = QDateTime::currentDateTimeUtc().date().toString("dd/MM/yyyy");
    // simplified() collapses the column padding, and the empty previous description of an
    // inclusion disappears with it. The row therefore reads operator, day, kind, new text and
    // moment.
    EXPECT_TRUE(
        lines.at(1).simplified().startsWith(kBruno + " 25/12/2020 inclusão Recesso " + today + " "))
        << lines.at(1).toStdString();
    // The last column is the operator given with --operador 3, who made the change, and not
    // kBruno, whose day it is.
    EXPECT_TRUE(lines.at(1).endsWith(kCarla)) << lines.at(1).toStdString();
}

// A server whose token file ties the administrator's token to Ana and leaves the stations' bare.
class FerioperPurgeTest : public ::testing::Test {
protected:
    // Static, so it uses no other member while the fixture is still being constructed; the token
    // paths below are initialised with it.
    static QString WriteFile(const QTemporaryDir& dir, const QString& name,
                             const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteOwnerOnlyFile(path, bytes));
        return path;
    }

    // Takes the client's token file for each call, so one test can act both as the station and as
    // the administrator against the same server.
    TProcessRun Tool(const QString& clientToken, const QStringList& args) {
        return RunProcessToEnd(
            QStringLiteral(KOV_FERIOPER_BIN),
            QStringList{"--porta", QString::number(server.Port()), "--banco",
                        "sqlite:" + server.DatabasePath(), "--token-file", clientToken} +
                args);
    }

    // Members are initialised in the order they are declared: the directory, then the token files
    // in it, then the server that is given one of them. Moving the server up would start it with a
    // path that is not set yet.
    QTemporaryDir dir;
    // One token per line. The first is followed by a space and the operator code 1, which ties it
    // to that operator; the second stands alone. The client files below hold just the token,
    // without a code.
    const QString serverTokens =
        WriteFile(dir, "server-tokens",
                  "token-da-ana-0123456789abcdefghijklmnopqrstuv "
                  "1\ntoken-da-estacao-0123456789abcdefghijklmnopqrstuv\n");
    const QString anaToken =
        WriteFile(dir, "ana", "token-da-ana-0123456789abcdefghijklmnopqrstuv\n");
    const QString stationToken =
        WriteFile(dir, "estacao", "token-da-estacao-0123456789abcdefghijklmnopqrstuv\n");
    // Brace initialisation starts the server as part of constructing the fixture, so tests can use
    // it at once and add the operators they need.
    TTestServer server{TTestServer::Store::SQLite, {QStringLiteral("--token-file"), serverTokens}};
};

TEST_F(FerioperPurgeTest, OnlyTheTiedTokenPurgesAndThePurgeIsRecorded) {
    server.AddOperator(kBruno, QStringLiteral("Bruno"));
    // The station's session says it is Carla; the tied token's session is Ana whatever it says.
    ASSERT_EQ(Tool(stationToken, {"--operador", "3", "aplicar", "--de", "01/03/2020", "--ate",
                                  "01/03/2020", "--descricao", "Dia um", "--para", kBruno})
                  .exitCode,
              0);
    // Also passes --operador 3, but the history must show kAna for this change: the server's tie
    // overrides what the client claims.
    ASSERT_EQ(Tool(anaToken, {"--operador", "3", "aplicar", "--de", "02/03/2020", "--ate",
                              "02/03/2020", "--descricao", "Dia dois", "--para", kBruno})
                  .exitCode,
              0);
    const TProcessRun history = Tool(anaToken, {"historico", kBruno});
    EXPECT_TRUE(
        history.out.contains(QRegularExpression("01/03/2020 +inclusão +Dia um .* " + kCarla)))
        << history.out.toStdString();
    EXPECT_TRUE(
        history.out.contains(QRegularExpression("02/03/2020 +inclusão +Dia dois .* " + kAna)))
        << history.out.toStdString();

    // Both changes were made today for days in 2020, so a limit of tomorrow lies after them
    // whether their day or their moment is compared. The date is taken in UTC, as the history's
    // moments are.
    const QString tomorrow =
        QDateTime::currentDateTimeUtc().date().addDays(1).toString("dd/MM/yyyy");
    // The station may write days but not purge. The later count of 2 purged records shows that
    // this refused attempt removed nothing.
    const TProcessRun refused =
        Tool(stationToken, {"historico", kBruno, "--expurgar-antes", tomorrow});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Expurgo do histórico recusado")) << refused.err.toStdString();

    const TProcessRun purged = Tool(anaToken, {"historico", kBruno, "--expurgar-antes", tomorrow});
    ASSERT_EQ(purged.exitCode, 0) << purged.err.toStdString();
    EXPECT_EQ(purged.out, "Histórico expurgado (operador " + kBruno +
                              "): 2 registro(s) anteriores a " + tomorrow +
                              "; o expurgo ficou registrado no histórico.\n");
    const TProcessRun after = Tool(anaToken, {"historico", kBruno});
    const QStringList lines = after.out.split(u'\n', Qt::SkipEmptyParts);
    // Header plus one row: the two old records are gone and the purge's own record remains,
    // although it was also made before tomorrow. It carries the limit date, the number removed and
    // the tied operator.
    ASSERT_EQ(lines.size(), 2) << after.out.toStdString();
    EXPECT_TRUE(lines.at(1).contains(
        QRegularExpression(tomorrow + " +expurgo +2 registro\\(s\\) expurgado\\(s\\) .* " + kAna)))
        << lines.at(1).toStdString();
}

// The subscriptions: "criar" prints the address once, in both forms; the feed answers at it until
// "revogar"; "listar" shows each subscription without its token.
class FerioperSubscriptionTest : public ::testing::Test {
protected:
    // Runs as operator 7, a code the test never registers and that differs from the subscription's
    // owner, so the list can show who created it.
    TProcessRun Tool(const QStringList& args) {
        return RunProcessToEnd(QStringLiteral(KOV_FERIOPER_BIN),
                               QStringList{"--porta", QString::number(server.Port()), "--banco",
                                           "sqlite:" + server.DatabasePath(), "--operador", "7"} +
                                   args);
    }

    // Requests the address as a calendar program would, sending only path and query: removing
    // scheme and authority leaves "/calendario/...ics?token=...". The port comes from the printed
    // address, not from the fixture.
    static int Status(const QUrl& url) {
        return kov::test::httpGet(
                   quint16(url.port()),
                   url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toLatin1())
            .status;
    }

    // Port 0 lets the system choose a free port, so parallel runs do not collide. The tests
    // therefore have to learn the HTTP port from the address that "criar" prints.
    TTestServer server{TTestServer::Store::SQLite,
                       {QStringLiteral("--http-listen"), QStringLiteral("127.0.0.1:0")}};
};

TEST_F(FerioperSubscriptionTest, CreateListAndRevoke) {
    server.AddOperator(kAna, QStringLiteral("Ana"));
    const TProcessRun made = Tool({"assinatura", "criar", "1"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // Group 1 is the whole http address and group 2 the token inside it. The \2 in the webcal line
    // requires the same token there, so the two forms cannot point to different subscriptions. The
    // final anchor makes these the last lines printed.
    const QRegularExpressionMatch urls =
        QRegularExpression(
            "\\n  (http://127\\.0\\.0\\.1:\\d+/calendario/" + kAna +
            "\\.ics\\?token=([A-Za-z0-9_-]{43}))\\n  webcal://127\\.0\\.0\\.1:\\d+/calendario/" +
            kAna + "\\.ics\\?token=\\2\\n$")
            .match(made.out);
    ASSERT_TRUE(urls.hasMatch()) << made.out.toStdString();
    EXPECT_TRUE(made.out.startsWith("Assinatura 1 criada para o operador " + kAna + ".\n"));
    const QUrl url(urls.captured(1));
    EXPECT_EQ(Status(url), 200);

    const TProcessRun listed = Tool({"assinatura", "listar", kAna});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // The row shows the subscription's number, the creation moment in UTC, the creator's padded
    // code and the state.
    EXPECT_TRUE(listed.out.contains(
        QRegularExpression("\\n1 +\\d{4}-\\d\\d-\\d\\dT[0-9:.]+Z +000000000007 +ativa\\n")))
        << listed.out.toStdString();
    EXPECT_FALSE(listed.out.contains(urls.captured(2))) << "the token is shown once";

    const TProcessRun revoked = Tool({"assinatura", "revogar", kAna, "1"});
    ASSERT_EQ(revoked.exitCode, 0) << revoked.err.toStdString();
    EXPECT_EQ(revoked.out, "1 assinatura(s) revogada(s) do operador " + kAna + ".\n");
    // The same address that answered 200 before must now give 404, so revoking takes effect
    // without restarting the server.
    EXPECT_EQ(Status(url), 404);
    // Revoking again finds nothing to revoke and fails with 1, while the unknown subcommand
    // "apagar" below is a wrong command line and gives 2.
    EXPECT_EQ(Tool({"assinatura", "revogar", kAna, "1"}).exitCode, 1) << "none left to revoke";
    EXPECT_FALSE(Tool({"assinatura", "listar", kAna}).out.contains("ativa"));
    EXPECT_EQ(Tool({"assinatura", "apagar", kAna}).exitCode, 2);
}

}  // namespace
