// Fields: values as text and as date-time, the size of text fields, writes outside editing.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "core/Exceptions.h"
#include "data/ClientDataSet.h"
#include "data/DateTimeField.h"
#include "data/StringField.h"

namespace {

class Fields : public ::testing::Test {
protected:
    // Each test of this fixture starts on the Christmas row, already in edit state, so it can
    // write to the fields at once.
    void SetUp() override {
        f.Load({Christmas()});
        f.cds.Edit();
    }
    TFeriOper f;
};

TEST_F(Fields, ATextFieldKeepsAtMostSizeCharacters) {
    // Thirteen digits go into a field of size 12, so the last one, 3, is dropped without an error.
    f.code.SetAsString("1234567890123");
    EXPECT_EQ(f.code.AsString(), "123456789012");
    f.description.SetValue(QString(41, QLatin1Char('x')));
    EXPECT_EQ(f.description.AsString().size(), 40);
}

struct TDateText {
    const char* name;
    QVariant stored;
    QString text;
};
// Table rows print as their name, in failures and in the test names CTest lists.
void PrintTo(const TDateText& row, std::ostream* os) {
    *os << row.name;
}

// The time is shown only when there is one: 0.75 of a day is 18 hours, hence 18:00:00, while a
// whole day gives the date alone. Text is read day first and comes back padded, so 7/2/2026
// becomes 07/02/2026.
const TDateText kDateTexts[] = {
    {"WholeDay", EncodeDate(2026, 1, 1), "01/01/2026"},
    {"WithTimeOfDay", EncodeDate(2026, 1, 1) + 0.75, "01/01/2026 18:00:00"},
    {"Null", QVariant(), ""},
    {"FromText", "7/2/2026", "07/02/2026"},
    {"EmptyTextIsNull", "", ""},
};

class DateFieldText : public ::testing::TestWithParam<TDateText> {};

TEST_P(DateFieldText, ReadsBackAsTheShortDateFormat) {
    TFeriOper f;
    f.Load({});
    f.cds.Insert();
    f.date.SetValue(GetParam().stored);
    EXPECT_EQ(f.date.AsString(), GetParam().text);
    // The rows with an empty expected text must be truly null, not merely print as nothing.
    EXPECT_EQ(f.date.IsNull(), GetParam().text.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, DateFieldText, ::testing::ValuesIn(kDateTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fields, DateTimeValuesRoundTrip) {
    f.date.SetAsDateTime(EncodeDate(2026, 2, 17));
    EXPECT_EQ(f.date.AsDateTime(), EncodeDate(2026, 2, 17));
    EXPECT_EQ(f.date.Value(), QVariant(EncodeDate(2026, 2, 17)));
    f.description.SetAsString("17/02/2026");
    EXPECT_EQ(f.description.AsDateTime(), EncodeDate(2026, 2, 17));
    // February has no day 30, so the conversion throws, and the next line checks that the earlier
    // value survived.
    EXPECT_THROW(f.date.SetAsString("30/02/2026"), EConvertError);
    EXPECT_EQ(f.date.AsDateTime(), EncodeDate(2026, 2, 17));
    f.date.Clear();
    EXPECT_TRUE(f.date.IsNull());
    // A null date also reads as 0, so only IsNull tells that it is null.
    EXPECT_EQ(f.date.AsDateTime(), 0);
}

TEST_F(Fields, WritingOutsideEditOrInsertRaisesAClearError) {
    // Leaves the edit state that SetUp entered.
    f.cds.Cancel();
    // The message itself is compared, which EXPECT_THROW could not do.
    try {
        f.description.SetAsString("x");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "cdsFeriOper: O conjunto de dados não está em modo de edição ou inserção.");
    }
    EXPECT_EQ(f.description.AsString(), "Natal");
}

TEST_F(Fields, AFieldWithoutDatasetReadsNullAndRefusesWrites) {
    // Having an owner does not attach a field to a dataset; only SetDataSet does, so this one has
    // no index.
    TStringField& loose = Make<TStringField>(f.owner, "loose");
    EXPECT_TRUE(loose.IsNull());
    EXPECT_EQ(loose.Index(), -1);
    EXPECT_THROW(loose.SetAsString("x"), EDatabaseError);
}

TEST_F(Fields, TheFieldsOfAnOpenDatasetCannotChange) {
    TStringField& late = Make<TStringField>(f.owner, "late");
    EXPECT_THROW(late.SetDataSet(&f.cds), EDatabaseError);
    // Detaching is refused just like attaching, so the count below is still 3.
    EXPECT_THROW(f.code.SetDataSet(nullptr), EDatabaseError);
    EXPECT_EQ(f.cds.Fields().size(), 3u);
    f.cds.Close();
    late.SetDataSet(&f.cds);
    // Indexes start at 0 and the three fields hold 0 to 2, so the late one gets 3.
    EXPECT_EQ(late.Index(), 3);
}

TEST_F(Fields, DisplayLabelDefaultsToTheFieldName) {
    EXPECT_EQ(f.code.DisplayLabel(), "CDOPERADOR");
    f.code.SetDisplayLabel("Código");
    EXPECT_EQ(f.code.DisplayLabel(), "Código");
    // Lookup by name ignores case. For an unknown name FindField returns null, while FieldByName
    // throws.
    EXPECT_EQ(&f.cds.FieldByName("dsferioper"), &f.description);
    EXPECT_EQ(f.cds.FindField("NADA"), nullptr);
    EXPECT_THROW(f.cds.FieldByName("NADA"), EDatabaseError);
}

}  // namespace
