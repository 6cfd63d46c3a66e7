// The search button, with the robot taking the user's side of the picker and the messages.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/BtnPesquisa.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "data/StringField.h"
#include "robot/Robot.h"

namespace {

// Builds a packet of the three operator columns. Each inner list is one row whose values are
// matched to the columns by position, so they go in the order code, name, active flag. With no
// rows it still carries the field list, which the NoRows case uses to open a dataset that has
// fields but nothing to pick.
QJsonObject Operators(const QList<QStringList>& rows) {
    QJsonArray values;
    for (const QStringList& row : rows) values.append(QJsonArray::fromStringList(row));
    return {{"fields",
             QJsonArray{QJsonObject{{"name", "CDOPERADOR"}, {"type", "string"}, {"size", 12}},
                        QJsonObject{{"name", "NMOPERADOR"}, {"type", "string"}, {"size", 40}},
                        QJsonObject{{"name", "IDOPERATIVO"}, {"type", "string"}, {"size", 1}}}},
            {"rows", values}};
}

// The members are public because the setup functions in kEmptyCases are plain lambdas that reach
// query and source through a reference to the fixture.
class BtnPesquisa : public ::testing::Test {
public:
    void SetUp() override {
        AddField("CDOPERADOR", "Código", true);
        AddField("NMOPERADOR", "Nome", true);
        // Hidden on purpose: the pick list is expected to leave this column out.
        AddField("IDOPERATIVO", "Ativo", false);
        source.SetDataSet(&query);
        button.SetDataSource(&source);
        button.SetTitle("Operador");
        button.SetEmptyError("Não há operador cadastrado");
        button.OnBeforePesq = [this](TObject* sender, bool& proceed) {
            // Logs the flag as it arrives, before overwriting it, so "before btnOperador 1" also
            // proves that the button hands over true.
            log << QStringLiteral("before %1 %2")
                       .arg(static_cast<TComponent*>(sender)->Name())
                       .arg(int(proceed));
            proceed = proceedAfterBefore;
        };
        // Reads the name at the moment the event runs, so the entry shows which row was current by
        // then: "Bruno" in the log means the cursor had moved before the event.
        button.OnAfterPesq = [this](TObject* sender) {
            log << QStringLiteral("after %1 %2")
                       .arg(static_cast<TComponent*>(sender)->Name(),
                            query.FieldByName("NMOPERADOR").AsString());
        };
        query.SetData(Operators({{"000000000001", "Ana", "A"},
                                 {"000000000002", "Bruno", "A"},
                                 {"000000000003", "Carla", "A"}}));
    }
    void AddField(const QString& name, const QString& label, bool visible) {
        TStringField& field = Make<TStringField>(owner, "qryOperador" + name);
        field.SetFieldName(name);
        field.SetDisplayLabel(label);
        field.SetVisible(visible);
        field.SetDataSet(&query);
    }

    TRobot robot;
    TTestOwner owner;
    // These initialisers use owner, and members are built in declaration order, so owner has to
    // stay above them.
    TClientDataSet& query = Make<TClientDataSet>(owner, "qryOperador");
    TDataSource& source = Make<TDataSource>(owner, "dtsOperador");
    TBtnPesquisa& button = Make<TBtnPesquisa>(owner, "btnOperador");
    QStringList log;
    bool proceedAfterBefore = true;
};

TEST_F(BtnPesquisa, ListsTheVisibleFieldsAndMovesToThePickedRow) {
    // The pick index counts from 0 and RecNo from 1, so picking 1 selects Bruno and leaves RecNo
    // at 2.
    robot.PickNext(1);
    button.Click();
    ASSERT_EQ(robot.PickLists().size(), 1u);
    const TRobot::TPickList& list = robot.PickLists()[0];
    EXPECT_EQ(list.title, "Operador");
    EXPECT_EQ(list.columns, QStringList({"Código", "Nome"}));
    EXPECT_EQ(list.rows,
              QList<QStringList>(
                  {{"000000000001", "Ana"}, {"000000000002", "Bruno"}, {"000000000003", "Carla"}}));
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(log, QStringList({"before btnOperador 1", "after btnOperador Bruno"}));
    EXPECT_EQ(robot.Failures(), QStringList());
}

TEST_F(BtnPesquisa, NothingPickedLeavesTheRowAndRunsNoAfterPesq) {
    // Starts from row 3, so that an unwanted jump to the first row would show.
    query.Last();
    // A pick of -1 is the user leaving the list without choosing a row.
    robot.PickNext(-1);
    button.Click();
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(log, QStringList{"before btnOperador 1"});
}

TEST_F(BtnPesquisa, BeforePesqRunsFirstAndMayFillTheDataset) {
    // The dataset is closed at the click and gets its row from the handler. The button therefore
    // has to look for rows after OnBeforePesq; looking earlier would give the empty error. The new
    // handler logs nothing, which is why no "before" entry is expected.
    query.Close();
    button.OnBeforePesq = [this](TObject*, bool&) {
        query.SetData(Operators({{"000000000009", "Zeca", "A"}}));
    };
    robot.PickNext(0);
    button.Click();
    EXPECT_EQ(log, QStringList{"after btnOperador Zeca"});
}

struct TEmptyCase {
    const char* name;
    std::function<void(BtnPesquisa&)> setup;
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TEmptyCase& row, std::ostream* os) {
    *os << row.name;
}

class BtnPesquisaEmpty : public BtnPesquisa, public ::testing::WithParamInterface<TEmptyCase> {};

TEST_P(BtnPesquisaEmpty, ShowsTheEmptyErrorAndListsNothing) {
    // Runs after SetUp has loaded three rows, so each case takes away what it needs to.
    GetParam().setup(*this);
    button.Click();
    EXPECT_TRUE(robot.PickLists().empty());
    ASSERT_EQ(robot.Messages().size(), 1u);
    EXPECT_EQ(robot.Messages()[0].kind, TMsgKind::Information);
    EXPECT_EQ(robot.Messages()[0].text, "Não há operador cadastrado");
    // OnBeforePesq runs even without a dataset, and OnAfterPesq does not follow the error.
    EXPECT_EQ(log, QStringList{"before btnOperador 1"});
}

const TEmptyCase kEmptyCases[] = {
    {"NoRows", [](BtnPesquisa& t) { t.query.SetData(Operators({})); }},
    {"Closed", [](BtnPesquisa& t) { t.query.Close(); }},
    {"NoDataset", [](BtnPesquisa& t) { t.source.SetDataSet(nullptr); }},
};

// The case name becomes part of the test name, so googletest needs it unique within the table and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BtnPesquisaEmpty, ::testing::ValuesIn(kEmptyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BtnPesquisa, AFlagSetFalseByBeforePesqEndsTheSearch) {
    proceedAfterBefore = false;
    // Three rows are loaded, so the empty lists and messages come from the flag alone: a refused
    // search ends silently.
    button.Click();
    EXPECT_TRUE(robot.PickLists().empty());
    EXPECT_TRUE(robot.Messages().empty());
}

TEST_F(BtnPesquisa, ADisabledButtonDoesNothing) {
    button.SetEnabled(false);
    button.Click();
    // Not even OnBeforePesq may run, hence the empty log.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(robot.PickLists().empty());
}

}  // namespace
