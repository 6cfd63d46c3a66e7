// Locate: key lists with blanks, exact and case-sensitive matches, values converted to the
// fields' types, the cursor left alone when nothing matches, a pending edit posted first.
#include <gtest/gtest.h>

#include "DataSetTester.h"
#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

struct TLocateCase {
    const char* name;
    QString keys;
    QVariantList values;
    bool found;
    QString current;  // description of the current row afterwards (the cursor starts on Carnaval)
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TLocateCase& row, std::ostream* os) {
    *os << row.name;
}

// Several rows are near misses. Adding 0.5 to New Year gives noon of that day, which must not
// equal the stored midnight. The operator code with a 9 appended has 13 characters: cut to the
// field's 12 it would match, so the key has to be compared uncut. Operator 000000000002 and New
// Year both occur in the data, but in different rows, and all keys must match in the same row.
const TLocateCase kLocateCases[] = {
    {"KeyListWithBlank", "CDOPERADOR; DTFERIOPER", {kOperator, NewYear().date}, true, "Ano novo"},
    {"KeyListWithoutBlank", "CDOPERADOR;DTFERIOPER", {kOperator, NewYear().date}, true, "Ano novo"},
    {"BlanksAroundEveryName",
     " CDOPERADOR ;  DTFERIOPER ",
     {kOperator, NewYear().date},
     true,
     "Ano novo"},
    {"DateGivenAsText", "CDOPERADOR; DTFERIOPER", {kOperator, "01/01/2026"}, true, "Ano novo"},
    {"DateGivenAsQDate", "DTFERIOPER", {QDate(2025, 12, 25)}, true, "Natal"},
    {"OtherOperatorSameDay",
     "CDOPERADOR; DTFERIOPER",
     {"000000000002", NewYear().date},
     false,
     "Carnaval"},
    {"DayWithoutRow",
     "CDOPERADOR; DTFERIOPER",
     {kOperator, EncodeDate(2026, 1, 2)},
     false,
     "Carnaval"},
    {"DateWithTimeIsNotTheDay", "DTFERIOPER", {NewYear().date + 0.5}, false, "Carnaval"},
    {"TextMatchIsCaseSensitive", "DSFERIOPER", {"natal"}, false, "Carnaval"},
    {"TextMatchIsWhole", "DSFERIOPER", {"Nat"}, false, "Carnaval"},
    {"TrailingBlankDoesNotMatch",
     "CDOPERADOR; DTFERIOPER",
     {kOperator + " ", NewYear().date},
     false,
     "Carnaval"},
    {"LongerThanTheFieldDoesNotMatch",
     "CDOPERADOR; DTFERIOPER",
     {kOperator + "9", NewYear().date},
     false,
     "Carnaval"},
    {"FieldNamesIgnoreCase",
     "cdoperador; dtferioper",
     {kOperator, Christmas().date},
     true,
     "Natal"},
};

class Locate : public ::testing::TestWithParam<TLocateCase> {};

TEST_P(Locate, FindsExactlyTheMatchingRowOrStaysWhereItWas) {
    const TLocateCase& c = GetParam();
    TFeriOper f;
    f.Load({Christmas(), NewYear(), Carnival(), {"000000000002", EncodeDate(2026, 3, 1), "Outro"}});
    // Row numbers start at 1, so this is Carnaval. It is neither the first nor the last of the
    // four rows, so a failed search that ended at either end would be noticed.
    f.cds.SetRecNo(3);
    // Attached after SetRecNo, so that the refresh count covers Locate alone.
    TDataSetTester tester(f.cds);
    EXPECT_EQ(f.cds.Locate(c.keys, c.values), c.found);
    EXPECT_EQ(f.description.AsString(), c.current);
    // A match gives exactly one refresh and a miss gives none.
    EXPECT_EQ(tester.Refreshes(), c.found ? 1 : 0);
    EXPECT_EQ(tester.InSync(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, Locate, ::testing::ValuesIn(kLocateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocateEdit, PostsAPendingEditFirstEvenWhenNothingMatches) {
    TFeriOper f;
    f.Load({Christmas(), NewYear()});
    f.cds.Edit();
    f.description.SetAsString("Véspera");
    // False speaks only of the search; the edit is stored all the same, which the change count of
    // 1 confirms.
    EXPECT_FALSE(f.cds.Locate("DSFERIOPER", QVariant("nada")));
    EXPECT_EQ(f.cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.cds.ChangeCount(), 1);
    EXPECT_EQ(f.description.AsString(), "Véspera");
}

TEST(LocateEdit, PostsARowBeingInsertedSoItCanBeFound) {
    TFeriOper f;
    f.Load({Christmas()});
    f.cds.Insert();
    f.code.SetAsString(kOperator);
    f.date.SetAsString("17/02/2026");
    // The date was written as text and is searched as a date value, so both must convert to the
    // same day. The row can match only because Locate posts it before searching.
    EXPECT_TRUE(f.cds.Locate("CDOPERADOR; DTFERIOPER", {kOperator, Carnival().date}));
    EXPECT_EQ(f.cds.RecordCount(), 2);
}

TEST(LocateErrors, AreRaisedForUnknownFieldsMismatchedValuesAndBadDates) {
    TFeriOper f;
    f.Load({Christmas()});
    EXPECT_THROW(f.cds.Locate("CDOPERADOR; NADA", {kOperator, 1}), EDatabaseError);
    // Two key names with one value is an error, not a search on the first key alone.
    EXPECT_THROW(f.cds.Locate("CDOPERADOR; DTFERIOPER", QVariantList{kOperator}), EDatabaseError);
    // A value that cannot be converted throws instead of counting as not found.
    EXPECT_THROW(f.cds.Locate("DTFERIOPER", QVariant("32/13/2025")), EConvertError);
    f.cds.Close();
    // The key is valid here, so the error comes from the dataset being closed.
    EXPECT_THROW(f.cds.Locate("CDOPERADOR", QVariant(kOperator)), EDatabaseError);
}

}  // namespace
