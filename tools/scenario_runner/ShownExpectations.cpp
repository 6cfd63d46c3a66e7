// Expectations on what the user was shown since the last check of the same kind: messages,
// questions with their buttons, search lists, help, and the screen cursor now. Each check takes
// every record since the last one, whether it holds or not.
#include <QRegularExpression>
#include <QStringList>

#include "ScenarioContext.h"
#include "ScenarioServer.h"
#include "ScenarioStatement.h"
#include "ScenarioSteps.h"
#include "ScenarioText.h"
#include "core/Screen.h"
#include "robot/Robot.h"

namespace {

// An argument left out is an invalid QVariant, whose toList() is empty, so it reads the same as
// "none".
QStringList Texts(const QVariant& list) {
    QStringList texts;
    for (const QVariant& v : list.toList()) texts << v.toString();
    return texts;
}

// These words are compared with the kind a scenario writes, so changing one changes what scenarios
// must say. A value outside the three gives an empty text, which matches no kind that a scenario
// names.
QString KindName(TMsgKind kind) {
    switch (kind) {
        case TMsgKind::Error:
            return QStringLiteral("error");
        case TMsgKind::Warning:
            return QStringLiteral("warning");
        case TMsgKind::Information:
            return QStringLiteral("information");
    }
    return {};
}

// Used both to compare and to report. A type outside the four is written with its number, so that
// a failure still tells which one was seen.
QString TypeName(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::Warning:
            return QStringLiteral("warning");
        case TMsgDlgType::Error:
            return QStringLiteral("error");
        case TMsgDlgType::Information:
            return QStringLiteral("information");
        case TMsgDlgType::Confirmation:
            return QStringLiteral("confirmation");
    }
    return QStringLiteral("type %1").arg(static_cast<int>(type));
}

// A wildcard pattern: "*" stands for any run of characters, "?" for one, all else for itself;
// the whole text must match.
bool Like(const QString& text, const QString& pattern) {
    QString expression;
    for (const QChar ch : pattern) {
        if (ch == '*')
            expression += QStringLiteral(".*");
        else if (ch == '?')
            expression += '.';
        else
            expression += QRegularExpression::escape(QString(ch));
    }
    // Without the anchors "saved" would also match "not saved"; without the option "*" would stop
    // at a line break in a message of several lines.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

// The records from the last check on; the check then covers them all.
template <class T>
std::vector<T> Unchecked(const std::vector<T>& records, size_t& checked) {
    // The mark must not exceed the number of records, so the record lists may only grow while it
    // is in use. With 5 records and a mark of 3, the records at 3 and 4 are returned and the mark
    // becomes 5; a second check straight after gets an empty list.
    std::vector<T> fresh(records.begin() + static_cast<std::ptrdiff_t>(checked), records.end());
    checked = records.size();
    return fresh;
}

QString Described(const std::vector<TRobot::TShownMessage>& messages) {
    QStringList parts;
    for (const auto& m : messages) parts << KindName(m.kind) + ' ' + Quoted(m.text);
    return parts.isEmpty() ? QStringLiteral("no message") : parts.join(QStringLiteral(", "));
}

// An expected question is described without its type, because the type the scenario gave is kept
// apart from the record and the caller writes it in front.
QString Described(const TRobot::TQuestion& q, bool withType = true) {
    return (withType ? TypeName(q.type) + ' ' : QString()) + Quoted(q.text) +
           (q.buttons.isEmpty() ? QString() : " with buttons " + QuotedList(q.buttons));
}

QString Described(const std::vector<TRobot::TQuestion>& questions) {
    QStringList parts;
    for (const auto& q : questions) parts << Described(q);
    return parts.isEmpty() ? QStringLiteral("no question") : parts.join(QStringLiteral(", "));
}

// A message naming the server's address says "{port}" for the port it has in this run.
QString WithServerPort(const TScenarioContext& c, QString text) {
    return text.replace(QLatin1String("{port}"), QString::number(c.Server().Port()));
}

void ExpectMessage(TScenarioContext& c, const TScenarioStatement& s) {
    // Taken before anything is compared, so the mark has moved on even when the check fails. The
    // singular and the plural message checks share this mark, so a message covered by one is gone
    // for the other.
    const auto fresh = Unchecked(c.Robot().Messages(), c.Checked().messages);
    const QString kind = s.args[0].toString();
    const bool like = s.args[1].isValid();
    const QString text = WithServerPort(c, s.args[2].toString());
    // Exactly one new message must be there: two fail the check even if one of them fits, and the
    // report then lists both. A kind left out accepts any kind.
    const bool holds = fresh.size() == 1 &&
                       (like ? Like(fresh[0].text, text) : fresh[0].text == text) &&
                       (kind.isEmpty() || KindName(fresh[0].kind) == kind);
    if (!holds)
        throw EScenarioFailure(QStringLiteral("message %1%2%3")
                                   .arg(kind.isEmpty() ? QString() : kind + ' ',
                                        like ? QStringLiteral("like ") : QString(), Quoted(text)),
                               Described(fresh));
}

void ExpectMessages(TScenarioContext& c, const TScenarioStatement& s) {
    const auto fresh = Unchecked(c.Robot().Messages(), c.Checked().messages);
    QStringList texts;
    for (const auto& m : fresh) texts << m.text;
    QStringList expected = Texts(s.args[0]);
    for (QString& text : expected) text = WithServerPort(c, text);
    // Number and order both count. An empty expected list holds only when nothing new was shown,
    // which is how a scenario asserts silence. Kinds are not compared, though the report of what
    // was seen names them.
    if (texts != expected)
        throw EScenarioFailure(
            expected.isEmpty() ? QStringLiteral("no message") : "messages " + QuotedList(expected),
            Described(fresh));
}

void ExpectQuestion(TScenarioContext& c, const TScenarioStatement& s) {
    const auto fresh = Unchecked(c.Robot().Questions(), c.Checked().questions);
    const QString type = s.args[0].toString();
    // Holds what the scenario wrote in the shape of a record, so that Described can word both
    // sides of the report alike. Buttons given are compared in order: "Yes" "No" does not equal
    // "No" "Yes".
    const TRobot::TQuestion expected{s.args[1].toString(), Texts(s.args[2]), 0};
    // The type and the buttons are compared only when the scenario gives them.
    const bool holds = fresh.size() == 1 && fresh[0].text == expected.text &&
                       (type.isEmpty() || TypeName(fresh[0].type) == type) &&
                       (expected.buttons.isEmpty() || fresh[0].buttons == expected.buttons);
    if (!holds)
        throw EScenarioFailure(
            "question " + (type.isEmpty() ? QString() : type + ' ') + Described(expected, false),
            Described(fresh));
}

void ExpectQuestions(TScenarioContext& c, const TScenarioStatement& s) {
    const auto fresh = Unchecked(c.Robot().Questions(), c.Checked().questions);
    QStringList texts;
    for (const auto& q : fresh) texts << q.text;
    const QStringList expected = Texts(s.args[0]);
    // Only the texts are compared, in order; types and buttons appear in the report but do not
    // decide the result.
    if (texts != expected)
        throw EScenarioFailure(expected.isEmpty() ? QStringLiteral("no question")
                                                  : "questions " + QuotedList(expected),
                               Described(fresh));
}

// A row of a search list as the scenario writes it: the cells joined by " | ".
QStringList Rows(const QList<QStringList>& rows) {
    // The cells "7" and "Ana" become the single line "7 | Ana", so one quoted string in the
    // scenario stands for one row.
    QStringList lines;
    for (const QStringList& cells : rows) lines << cells.join(QStringLiteral(" | "));
    return lines;
}

void ExpectPickList(TScenarioContext& c, const TScenarioStatement& s) {
    const auto fresh = Unchecked(c.Robot().PickLists(), c.Checked().pickLists);
    const QString title = s.args[0].toString();
    const QStringList rows = Texts(s.args[1]);
    const QString expected =
        QStringLiteral("search list %1 with rows %2").arg(Quoted(title), QuotedList(rows));
    // The count is settled first because the code below reads the first record, which an empty
    // list does not have.
    if (fresh.size() != 1)
        throw EScenarioFailure(expected, QStringLiteral("%1 search lists").arg(fresh.size()));
    const auto& list = fresh[0];
    // Rows must agree in number and order. The column captions are left to ExpectColumns, which
    // can still read this list after the mark has moved.
    if (list.title != title || Rows(list.rows) != rows)
        throw EScenarioFailure(expected, QStringLiteral("search list %1 with rows %2")
                                             .arg(Quoted(list.title), QuotedList(Rows(list.rows))));
}

// The column captions of the last search list shown; no record is taken.
void ExpectColumns(TScenarioContext& c, const TScenarioStatement& s) {
    const auto& lists = c.Robot().PickLists();
    const QStringList expected = Texts(s.args[0]);
    const QString saw =
        lists.empty() ? QStringLiteral("no search list") : QuotedList(lists.back().columns);
    // Compared in the quoted form. That form is either "none" or starts with a quote, so "no
    // search list" equals no expectation, and expecting no columns still fails when no list was
    // shown.
    if (saw != QuotedList(expected))
        throw EScenarioFailure("search list columns " + QuotedList(expected), saw);
}

void ExpectHelp(TScenarioContext& c, const TScenarioStatement& s) {
    const auto fresh = Unchecked(c.Robot().HelpRequests(), c.Checked().help);
    QStringList topics;
    // Only the topic number counts, not the help file it was asked from. Numbers are turned into
    // text to compare with the scenario's words, so topics 7 and 12 are reported as "7 12".
    for (const auto& [file, topic] : fresh) topics << QString::number(topic);
    const QStringList expected = Texts(s.args[0]);
    if (topics != expected)
        throw EScenarioFailure("help topics " + WordList(expected), WordList(topics));
}

void ExpectCursor(TScenarioContext&, const TScenarioStatement& s) {
    // A state and not a record: there is no mark to move, and repeating the check gives the same
    // result until the cursor changes.
    const int cursor = Screen().Cursor();
    if (cursor != s.args[0].toInt())
        throw EScenarioFailure("cursor " + s.args[0].toString(), QString::number(cursor));
}

}  // namespace

// Each key must equal the kind the parser gives the statement, the word "expect" included. A key
// already in the table would have its step replaced.
void AddShownExpectations(TScenarioStepTable& table) {
    table["expect message"] = ExpectMessage;
    table["expect messages"] = ExpectMessages;
    table["expect question"] = ExpectQuestion;
    table["expect questions"] = ExpectQuestions;
    table["expect picklist"] = ExpectPickList;
    table["expect columns"] = ExpectColumns;
    table["expect help"] = ExpectHelp;
    table["expect cursor"] = ExpectCursor;
}
