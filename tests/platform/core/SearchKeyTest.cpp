// The search key: accents and letter case aside, everything else kept.
#include <gtest/gtest.h>

#include "core/SearchKey.h"

namespace {

// Both texts are UTF-8 bytes and are decoded before the match; found tells whether wanted must
// occur in text.
struct SearchRow {
    const char* name;
    const char* text;
    const char* wanted;
    bool found;
};

class SearchKeyTest : public ::testing::TestWithParam<SearchRow> {};

// The match is a substring, neither a prefix nor a whole word: "muller pec" begins and ends inside
// "Sérgio Müller Peçanha", and "0002" is the tail of its number.
TEST_P(SearchKeyTest, FindsTheTextWhateverItsAccentsAndCase) {
    const SearchRow& row = GetParam();
    EXPECT_EQ(SearchMatches(QString::fromUtf8(row.text), QString::fromUtf8(row.wanted)), row.found);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SearchKeyTest,
    ::testing::Values(SearchRow{"UnaccentedFindsAccented", "João da Silva", "joao", true},
                      SearchRow{"AccentedFindsUnaccented", "Joao da Silva", "joão", true},
                      SearchRow{"CedillaAndTilde", "Maria da Conceição Araújo", "CONCEICAO ARAUJO",
                                true},
                      SearchRow{"Umlaut", "Sérgio Müller Peçanha", "muller pec", true},
                      SearchRow{"Ligature", "ﬁnanceiro", "fin", true},
                      SearchRow{"Digits", "000000000002", "0002", true},
                      SearchRow{"EmptyFindsAll", "Ana", "", true},
                      SearchRow{"OtherLettersStayApart", "José", "jase", false},
                      SearchRow{"BlanksCount", "Ana Lúcia", "analucia", false}),
    [](const ::testing::TestParamInfo<SearchRow>& info) { return std::string(info.param.name); });

// Checks the key itself, since two sides folded in the same wrong way would still match. Accents,
// cedillas and capitals go and the blank stays.
TEST(SearchKeyFoldTest, IsTheFoldedText) {
    EXPECT_EQ(SearchKey(QString::fromUtf8("Ação Ç")), "acao c");
}

}  // namespace
