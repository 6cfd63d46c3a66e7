// The "key = value" reader and its arguments, against a small option table of its own, so that
// the rules that every program shares are pinned here once.
#include <gtest/gtest.h>

#include <QCommandLineParser>

#include "settings/SettingsArguments.h"
#include "settings/SettingsFile.h"

namespace kov::settings {
namespace {

// A row is one of two kinds. With an empty error the text must parse into exactly the listed
// lines; with an error set the parse must fail, and lines is not looked at.
struct ParseCase {
    const char* name;
    QByteArray text;
    QStringList lines;  // "number:key=value" for each setting; empty when an error is expected
    QString error;      // after "arquivo.conf, "
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ParseCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFileParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsFileParseTest, ReadsTheLines) {
    QString error;
    const std::optional<SettingsFile> file =
        SettingsFile::parse(QStringLiteral("arquivo.conf"), GetParam().text, &error);
    if (!GetParam().error.isEmpty()) {
        EXPECT_FALSE(file);
        // The file name is only a label, since parse is handed the text itself. It must come back
        // at the front of the message, before the line number, which counts from 1.
        EXPECT_EQ(error.toStdString(), ("arquivo.conf, " + GetParam().error).toStdString());
        return;
    }
    ASSERT_TRUE(file) << error.toStdString();
    QStringList lines;
    // line.number is the position in the text, not among the settings: in the first case a blank
    // line and a comment come before port, so it reads as 3:port=8731.
    for (const SettingLine& line : file->lines())
        lines << QStringLiteral("%1:%2=%3").arg(line.number).arg(line.key, line.value);
    EXPECT_EQ(lines.join(u'|').toStdString(), GetParam().lines.join(u'|').toStdString());
}

// The first equals sign splits key from value, so sslmode=require stays in the value. A number
// sign opens a comment only at the head of a line, after any blanks. An empty value is a setting;
// an empty key is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileParseTest,
    testing::Values(ParseCase{"BlanksAndCommentsSkipped",
                              "\n  # comentário\n\tport = 8731 \n#x = y\n",
                              {"3:port=8731"},
                              {}},
                    ParseCase{"HashInsideAValueIsKept",
                              "token-file = /etc/kov#1/token\n",
                              {"1:token-file=/etc/kov#1/token"},
                              {}},
                    ParseCase{"WindowsLineEnds", "a = 1\r\nb = 2\r\n", {"1:a=1", "2:b=2"}, {}},
                    ParseCase{"EqualsInsideAValue",
                              "database = postgresql://h/db?sslmode=require\n",
                              {"1:database=postgresql://h/db?sslmode=require"},
                              {}},
                    ParseCase{"EmptyValue", "token-file =\n", {"1:token-file="}, {}},
                    ParseCase{
                        "NoEquals", "port 8731\n", {}, "linha 1: esperava \"chave = valor\"."},
                    ParseCase{"NoKey", "\n = 8731\n", {}, "linha 2: esperava \"chave = valor\"."}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// port and name are given a value name and so take a value; verbose and help have none and act as
// flags.
void describe(QCommandLineParser& parser) {
    parser.addOptions({{"port", "porta", "N"},
                       {"verbose", "detalhes"},
                       {{"h", "help"}, "ajuda"},
                       {"name", "nome", "TEXT"}});
}

// Returns the refusal, or nothing to accept. It looks at the last argument, so the list must not
// be empty: --port 0 is refused, --port 1 passes.
std::optional<QString> refuseZero(const QStringList& arguments) {
    if (arguments.last() == QLatin1String("0")) return QStringLiteral("zero não serve.");
    return std::nullopt;
}

struct ArgumentsCase {
    const char* name;
    QByteArray text;
    QStringList arguments;
    QString error;  // after "arquivo.conf, "
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(SettingsArgumentsTest, TurnsTheFileIntoArguments) {
    QString error;
    const std::optional<SettingsFile> file =
        SettingsFile::parse(QStringLiteral("arquivo.conf"), GetParam().text, &error);
    // The rows that expect an error have to pass this step too: their text is well-formed, and the
    // refusal must come from argumentsFrom.
    ASSERT_TRUE(file);
    // help is described to the parser but named here as well, which is why help = sim is reported
    // as an unknown key.
    const OptionTable table{&describe, {QStringLiteral("help")}, &refuseZero};
    const std::optional<QStringList> arguments = argumentsFrom(*file, table, &error);
    if (!GetParam().error.isEmpty()) {
        EXPECT_FALSE(arguments);
        EXPECT_EQ(error.toStdString(), ("arquivo.conf, " + GetParam().error).toStdString());
        return;
    }
    ASSERT_TRUE(arguments) << error.toStdString();
    EXPECT_EQ(arguments->join(u' ').toStdString(), GetParam().arguments.join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsArgumentsTest,
    testing::Values(
        ArgumentsCase{"ValuesAndFlagsInOrder",
                      "name = a b\nverbose = sim\nport = 1\n",
                      {"--name", "a b", "--verbose", "--port", "1"},
                      {}},
        ArgumentsCase{"FlagSetToNoIsLeftOut", "verbose = não\nverbose = False\n", {}, {}},
        ArgumentsCase{"RepeatedKeyGivesRepeatedOption",
                      "port = 1\nport = 2\n",
                      {"--port", "1", "--port", "2"},
                      {}},
        ArgumentsCase{"UnknownKey", "colour = azul\n", {}, "linha 1: chave desconhecida: colour"},
        ArgumentsCase{"CommandIsNotAKey", "help = sim\n", {}, "linha 1: chave desconhecida: help"},
        ArgumentsCase{"ShortNameIsNotAKey", "h = sim\n", {}, "linha 1: chave desconhecida: h"},
        ArgumentsCase{
            "DashedKeyIsNotAKey", "--port = 1\n", {}, "linha 1: chave desconhecida: --port"},
        ArgumentsCase{"FlagWithAnotherValue",
                      "verbose = talvez\n",
                      {},
                      "linha 1: valor inválido para verbose: use sim ou não."},
        ArgumentsCase{
            "ValueRefusedByTheCheck", "port = 1\n\nport = 0\n", {}, "linha 3: zero não serve."}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// The program name stays first, then the file's arguments, then the typed ones.
// QCommandLineParser::value returns the last of several values, so 2 beats the file's 1.
TEST(SettingsArgumentsTest, TheCommandLineComesLastSoItWins) {
    EXPECT_EQ(withFileFirst({"prog", "--port", "2"}, {"--port", "1"}),
              QStringList({"prog", "--port", "1", "--port", "2"}));
}

}  // namespace
}  // namespace kov::settings
