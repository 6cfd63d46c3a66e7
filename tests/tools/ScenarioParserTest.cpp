// The scenario parser: what each kind of line reads as, and where and why a malformed one stops.
#include <gtest/gtest.h>

#include <QDate>
#include <ostream>
#include <stdexcept>

#include "ScenarioKey.h"
#include "ScenarioParser.h"
#include "ScenarioSyntaxError.h"

namespace {

// A readable rendering of the parsed statements: "3 day [000000000001, 2026-12-25, Natal]",
// with lists in braces, left-out optionals as "-", and block bodies indented below the block.
QString Render(const QVariant& value) {
    // An invalid variant has to be caught first: its toString would give an empty text, the same
    // as a quoted empty argument. So `operator "" "Sem código"` renders as `[, Sem código, -]`,
    // with the empty code and the left-out third argument told apart.
    if (!value.isValid()) return QStringLiteral("-");
    // Items go through this same function, so a list can hold any kind of value. An empty list
    // comes out as `{}` and not as `-`: `expect busy none` gives a list with nothing in it, which
    // is not the same as an argument left out.
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& v : value.toList()) parts << Render(v);
        return '{' + parts.join(QStringLiteral(", ")) + '}';
    }
    // The rendering carries no type mark: a date and a word with the same characters look alike. A
    // row that prints 2019-12-25 therefore does not prove by itself that the parser made a QDate
    // of it.
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "true" : "false";
    if (value.canConvert<TScenarioKey>() && value.typeId() == qMetaTypeId<TScenarioKey>())
        return "key " + value.value<TScenarioKey>().Name();
    // Colours arrive as unsigned values and print in hexadecimal, so `8421504` and `0x808080` both
    // have to render as 0x808080. Signed numbers miss this branch and print in decimal below, as
    // the 12 of `expect flag inSelectDbc 12` does.
    if (value.typeId() == QMetaType::UInt) return QStringLiteral("0x%1").arg(value.toUInt(), 0, 16);
    return value.toString();
}

// Appends one entry per statement, a block before the statements of its body, and calls itself
// with two more blanks of indent for each level. It adds to `out` without clearing it, which is
// what lets the nested calls build a single list in source order.
void Render(const std::vector<TScenarioStatement>& statements, const QString& indent,
            QStringList& out) {
    for (const TScenarioStatement& s : statements) {
        QStringList args;
        for (const QVariant& a : s.args) args << Render(a);
        out << QStringLiteral("%1%2 %3 [%4]").arg(indent).arg(s.line).arg(s.kind, args.join(", "));
        Render(s.body, indent + "  ", out);
    }
}

// Parses without a reader, so a text with an include cannot be rendered here; the include test
// below has its own loop. A syntax error is not caught and fails the calling test. Entries are
// joined by line feeds with none after the last, and the expected texts must end the same way.
QString Parsed(const QString& text) {
    QStringList out;
    Render(ParseScenario(text), QString(), out);
    return out.join('\n');
}

// `name` becomes part of the test's name, so it must be unique in its table and made of letters,
// digits and underscores only. `parsed` must match the rendering character for character, blanks
// included.
struct TGoodCase {
    const char* name;
    const char* text;
    const char* parsed;
};

const TGoodCase kGood[] = {
    {"operator_default_active", "operator 000000000001 \"Administrador do Sistema\"",
     "1 operator [000000000001, Administrador do Sistema, -]"},
    {"operator_inactive", "operator 7 \"Inativo\" inactive", "1 operator [7, Inativo, inactive]"},
    {"quoted_code", "operator \"\" \"Sem código\"", "1 operator [, Sem código, -]"},
    {"day", "day 000000000001 2026-12-25 \"Natal\"", "1 day [000000000001, 2026-12-25, Natal]"},
    {"escapes", R"(type "a \"b\" \\c")", R"(1 type [a "b" \c])"},
    {"hash_in_string_is_text", "type \"#1\" # a comment", "1 type [#1]"},
    {"comment_and_blank_lines", "# heading\n\n   \nopen\n", "4 open []"},
    {"crlf_lines", "open\r\nmark\r\n", "1 open []\n2 mark []"},
    {"key_plain", "key Tab", "1 key [key Tab]"},
    {"key_shift", "key Shift+Tab", "1 key [key Shift+Tab]"},
    {"key_function", "key F12", "1 key [key F12]"},
    {"key_modifiers_in_canonical_order", "key Shift+Ctrl+F1", "1 key [key Shift+Ctrl+F1]"},
    {"key_alias", "key Return", "1 key [key Enter]"},
    {"key_number", "key 123", "1 key [key F12]"},
    {"click_control", "click sbtExcluir", "1 click [sbtExcluir, -]"},
    {"click_day", "click dbc12 25", "1 click [dbc12, 25]"},
    {"dotted_name", "click frmDescOper.sbtConfirma", "1 click [frmDescOper.sbtConfirma, -]"},
    {"answer_button", "answer 2", "1 answer [2]"},
    {"answer_close", "answer none", "1 answer [0]"},
    {"expect_color_name", "expect color dbc3 clWindow", "1 expect color [dbc3, 0xff000005]"},
    {"expect_color_number", "expect fontcolor lbl3 8421504", "1 expect fontcolor [lbl3, 0x808080]"},
    {"expect_color_hex", "expect fontcolor lbl3 0x808080", "1 expect fontcolor [lbl3, 0x808080]"},
    {"expect_enabled", "expect enabled sbtIncluir false", "1 expect enabled [sbtIncluir, false]"},
    {"expect_flag_bool", "expect flag boStCriado true", "1 expect flag [boStCriado, true]"},
    {"expect_flag_int", "expect flag inSelectDbc 12", "1 expect flag [inSelectDbc, 12]"},
    {"expect_list", "expect calls GetFeriOper GetPesqOper",
     "1 expect calls [{GetFeriOper, GetPesqOper}]"},
    {"expect_list_none", "expect busy none", "1 expect busy [{}]"},
    {"quoted_none_is_a_text", "expect messages \"none\"", "1 expect messages [{none}]"},
    {"message_with_kind", "expect message error \"Operador não cadastrado.\"",
     "1 expect message [error, -, Operador não cadastrado.]"},
    {"message_without_kind", "expect message \"x\"", "1 expect message [-, -, x]"},
    {"message_like", "expect message like \"*:45*\"", "1 expect message [-, like, *:45*]"},
    {"question_buttons", "expect question \"Excluir?\" \"&Sim\" \"&Não\"",
     "1 expect question [-, Excluir?, {&Sim, &Não}]"},
    {"question_type", "expect question confirmation \"Excluir?\"",
     "1 expect question [confirmation, Excluir?, {}]"},
    {"call_arguments", "expect call 2 GetPesqOper 000000000001 2019-12-25 ref:2019-01-01",
     "1 expect call [2, GetPesqOper, {000000000001, 2019-12-25, ref:2019-01-01}]"},
    {"before_call", "before call GetFeriOper 2 server stop",
     "1 before [call, GetFeriOper, 2, server, stop]"},
    {"before_call_sql", "before call GetFeriOper sql \"DROP TABLE X\"",
     "1 before [call, GetFeriOper, -, sql, DROP TABLE X]"},
    {"picklist_without_rows", "expect picklist \"Operador\"", "1 expect picklist [Operador, {}]"},
    {"expect_date", "expect date dbc1 2020-01-02", "1 expect date [dbc1, 2020-01-02]"},
    {"expect_progress", "expect progress pgbProgresso 3 4",
     "1 expect progress [pgbProgresso, 3, 4]"},
    {"rows", "expect rows 000000000001 \"2026-12-25 Natal\" \"2026-12-31 Fim\"",
     "1 expect rows [000000000001, {2026-12-25 Natal, 2026-12-31 Fim}]"},
    {"modal_block", "modal TfrmDescOper\n  type \"Natal\"\n  click sbtConfirma\nend\nmark",
     "1 modal [TfrmDescOper]\n  2 type [Natal]\n  3 click [sbtConfirma, -]\n5 mark []"},
    {"nested_modal_blocks", "modal A\n modal B\n  key Escape\n end\n click x\nend",
     "1 modal [A]\n  2 modal [B]\n    3 key [key Escape]\n  5 click [x, -]"},
};

// Test names carry the case; the value printed is its name too.
void PrintTo(const TGoodCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty on purpose: it only ties the parameter type to a suite name, so that good and bad rows are
// instantiated and reported apart.
class ScenarioParserGood : public testing::TestWithParam<TGoodCase> {};

// Texts are decoded from UTF-8 on the way in and encoded to UTF-8 again for the comparison, so
// accented rows such as `Sem código` compare by their bytes and print readably when they differ.
TEST_P(ScenarioParserGood, ReadsTheStatement) {
    EXPECT_EQ(Parsed(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().parsed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioParserGood, testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

// `line` counts from 1 and is the line the error object reports; `message` is the bare reason,
// without that number. The two are compared separately, so a row can show which of them went
// wrong.
struct TBadCase {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

const TBadCase kBad[] = {
    {"unknown_statement", "open\nfrobnicate x", 2, "unknown statement \"frobnicate\""},
    {"unknown_expectation", "expect colour dbc1 clWindow", 1,
     "unknown statement \"expect colour\""},
    {"expect_alone", "expect", 1, "expect: what is expected is missing"},
    {"statement_is_a_string", "\"open\"", 1, "a statement starts with a word"},
    {"unterminated_string", "type \"abc", 1, "unterminated string"},
    {"unknown_escape", R"(type "a\n")", 1,
     "unknown escape \\n in a string (only \\\" and \\\\ are known)"},
    {"quote_inside_word", "type abc\"d\"", 1,
     "a quote inside a word; put a blank before the string"},
    {"string_touching_word", "type \"a\"b", 1, "a string must be followed by a blank"},
    {"bad_date", "today 2026-02-30", 1, "today: expected a date (YYYY-MM-DD), saw 2026-02-30"},
    {"short_date", "today 2026-2-3", 1, "today: expected a date (YYYY-MM-DD), saw 2026-2-3"},
    {"missing_argument", "day 000000000001 2026-12-25", 1,
     "day: argument 3 is missing (a string in double quotes)"},
    {"extra_argument", "open now", 1, "open takes no more arguments, saw now"},
    {"string_where_word", "focus \"spcAno\"", 1, "focus: expected a name, saw \"spcAno\""},
    {"bad_choice", "operator 1 \"A\" retired", 1, "operator takes no more arguments, saw retired"},
    {"bad_key", "key Shift+Tabb", 1,
     "key: expected a key (Tab, Shift+Tab, F12, Enter, ...), saw Shift+Tabb"},
    {"bad_modifier", "key Meta+Tab", 1,
     "key: expected a key (Tab, Shift+Tab, F12, Enter, ...), saw Meta+Tab"},
    {"bad_color", "expect color dbc1 clWindows", 1,
     "expect color: expected a colour (clWindow, clBtnFace, ... or a number), saw clWindows"},
    {"bad_bool", "expect enabled sbtIncluir yes", 1,
     "expect enabled: expected true or false, saw yes"},
    {"answer_zero", "answer 0", 1, "answer: expected a number from 1 up, or none, saw 0"},
    {"empty_list", "expect calls", 1, "expect calls: argument 1 is missing (a name (or none))"},
    {"bad_list_item", "expect busy 6 x", 1, "expect busy: expected a whole number, saw x"},
    {"progress_without_max", "expect progress pgbProgresso 3", 1,
     "expect progress: argument 3 is missing (a whole number)"},
    {"none_among_items", "expect busy 6 none", 1, "expect busy: expected a whole number, saw none"},
    {"end_without_block", "open\nend", 2, "end without a modal block"},
    {"end_with_argument", "modal A\nend A", 2, "end takes no arguments"},
    {"unclosed_block", "open\nmodal A\n modal B\n end\n", 2, "modal block without its end"},
    {"error_inside_block", "modal A\n  clik x\nend", 2, "unknown statement \"clik\""},
};

// Test names carry the case; the value printed is its name too.
void PrintTo(const TBadCase& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioParserBad : public testing::TestWithParam<TBadCase> {};

// Passes only through the catch: the parser has to throw EScenarioSyntax, and its line and message
// must both match. An exception of another type is not caught here, and the test framework reports
// it as a failure.
TEST_P(ScenarioParserBad, NamesTheLineAndTheReason) {
    try {
        ParseScenario(QString::fromUtf8(GetParam().text));
        // Reached only when the parser returned normally. FAIL ends the test at once, so a
        // malformed text that is accepted cannot pass for want of any comparison.
        FAIL() << "parsed without an error";
    } catch (const EScenarioSyntax& e) {
        EXPECT_EQ(e.Line(), GetParam().line);
        EXPECT_EQ(e.Message().toStdString(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioParserBad, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// An include is replaced by the statements of the file it names; they stand at the include's line
// and name where they were written. A fault inside names both places; a chain that comes back to
// itself, and an include with no reader, are malformed.
TEST(ScenarioParserInclude, ExpandsTheFileInPlace) {
    // Plays the file system: it maps a name to the text of that file. An unknown name throws, and
    // the exception's text ends up in the parser's report, as the `none.fixture` row shows.
    // Returning an empty text instead would mean an empty file, not a missing one.
    const auto reader = [](const QString& name) -> QString {
        if (name == QLatin1String("base.fixture"))
            return "today 2019-06-10\nmodal TfrmDescOper\n  click sbtCancel\nend\n";
        if (name == QLatin1String("bad.fixture")) return "open\ntoday 2019-02-30\n";
        if (name == QLatin1String("loop.fixture")) return "include \"loop.fixture\"\n";
        throw std::runtime_error("No such file or directory");
    };
    const auto statements = ParseScenario("open\ninclude \"base.fixture\"\nmark\n", reader);
    QStringList out;
    // Render leaves out the `file` member, so this loop prints it in place of the arguments. It
    // goes one level into the bodies, which is enough for the single modal block in
    // `base.fixture`.
    for (const TScenarioStatement& st : statements) {
        out << QStringLiteral("%1 %2 %3").arg(st.line).arg(st.kind, st.file);
        for (const TScenarioStatement& inner : st.body)
            out << QStringLiteral("  %1 %2 %3").arg(inner.line).arg(inner.kind, inner.file);
    }
    EXPECT_EQ(out.join('\n').toStdString(),
              "1 open \n2 today base.fixture:1\n2 modal base.fixture:2\n  2 click "
              "base.fixture:3\n3 mark ");
    // Each report starts with the line in the outermost text; places inside included files follow
    // within the message. For `loop.fixture` the place is repeated eight times before the refusal,
    // so the self-inclusion is reported at a fixed depth and not at the first repeat. A change of
    // that depth changes this row.
    const std::pair<const char*, const char*> bad[] = {
        {"include \"bad.fixture\"",
         "1: in bad.fixture:2: today: expected a date (YYYY-MM-DD), saw 2019-02-30"},
        {"open\ninclude \"none.fixture\"", "2: include: none.fixture: No such file or directory"},
        {"include \"loop.fixture\"",
         "1: in loop.fixture:1: in loop.fixture:1: in loop.fixture:1: in loop.fixture:1: in "
         "loop.fixture:1: in loop.fixture:1: in loop.fixture:1: in loop.fixture:1: include: "
         "loop.fixture includes itself"},
    };
    for (const auto& [text, report] : bad) {
        try {
            ParseScenario(QString::fromUtf8(text), reader);
            // ADD_FAILURE records the failure and goes on, unlike FAIL, so the remaining rows are
            // still tried.
            ADD_FAILURE() << text << " parsed";
        } catch (const EScenarioSyntax& e) {
            // Line and message are joined into the form the table uses. The message goes in last,
            // so a percent sign in it is not taken for a placeholder.
            EXPECT_EQ(QStringLiteral("%1: %2").arg(e.Line()).arg(e.Message()).toStdString(),
                      report);
        }
    }
    // Leaves out the reader, although `base.fixture` is a name the lambda above would know: the
    // refusal has to come from the missing reader and not from the name.
    try {
        ParseScenario(QStringLiteral("include \"base.fixture\""));
        ADD_FAILURE() << "an include without a reader parsed";
    } catch (const EScenarioSyntax& e) {
        EXPECT_EQ(e.Message().toStdString(), "include: no files can be read here");
    }
}

}  // namespace
