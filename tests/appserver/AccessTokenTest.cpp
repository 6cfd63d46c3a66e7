// The token file as a function of its text: one bare token as before, or lines that tie tokens to
// operators; a line of another form refuses the file by its number.
#include <gtest/gtest.h>

#include "TestRequests.h"
#include "rpc/AccessToken.h"

namespace kov::appserver::test {
namespace {

// Feeds file texts to AccessToken::fromFileText from two tables, one of texts that must be read
// and one of texts that must be refused. For a text that is read, the test looks one candidate up
// through operatorOf and matches and expects both to agree. For a refused text it checks the
// reason given and that no token leaks into the message.
struct TokenFileCase {
    const char* name;
    const char* text;
    const char* candidate;
    std::optional<const char*> operatorCode;  // null: the candidate is refused
};

// Codes come back padded to twelve digits, so 5 in the file is expected as 000000000005. Two
// one-line cases mark the border between the forms: a token followed by digits is a pair, while a
// phrase of several words is one token, blanks included. Once a line is a pair, the line as a
// whole no longer works as a token.
const TokenFileCase kReadCases[] = {
    {"BareTokenMatches", "  segredo-0123456789abcdefghijklmnop \n",
     "segredo-0123456789abcdefghijklmnop", ""},
    {"BareTokenRefusesOthers", "segredo-0123456789abcdefghijklmnop\n", "outro", std::nullopt},
    {"OneLineWithBlanksIsOneToken", "frase com blancos e mais de trinta e dois\n",
     "frase com blancos e mais de trinta e dois", ""},
    {"PairTiesTheOperatorPadded",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-bia-0123456789abcdefghijklmnop 000000000007\n",
     "tok-ana-0123456789abcdefghijklmnop", "000000000005"},
    {"SecondPairOfTheFile",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-bia-0123456789abcdefghijklmnop 000000000007\n",
     "tok-bia-0123456789abcdefghijklmnop", "000000000007"},
    {"OneLinePairTiesToo", "tok-ana-0123456789abcdefghijklmnop 5",
     "tok-ana-0123456789abcdefghijklmnop", "000000000005"},
    {"BareLineAmongPairs",
     "tok-ana-0123456789abcdefghijklmnop 5\n\nestacao-0123456789abcdefghijklmnop\n",
     "estacao-0123456789abcdefghijklmnop", ""},
    {"PairsRefuseTheWholeLine",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-bia-0123456789abcdefghijklmnop 7\n",
     "tok-ana-0123456789abcdefghijklmnop 5", std::nullopt},
};

class TokenFileReadTest : public testing::TestWithParam<TokenFileCase> {};

TEST_P(TokenFileReadTest, GivesTheTokensOperator) {
    QString error;
    const std::optional<AccessToken> token =
        AccessToken::fromFileText(QString::fromUtf8(GetParam().text), &error);
    // Fatal, because the token is dereferenced on the next line.
    ASSERT_TRUE(token) << error.toStdString();
    const std::optional<QString> found = token->operatorOf(QString::fromUtf8(GetParam().candidate));
    // Fatal as well: once both sides agree on having a value, the expected code can be
    // dereferenced below whenever one was found.
    ASSERT_EQ(found.has_value(), GetParam().operatorCode.has_value());
    if (found) {
        EXPECT_EQ(*found, QString::fromUtf8(*GetParam().operatorCode));
    }
    EXPECT_EQ(token->matches(QString::fromUtf8(GetParam().candidate)), found.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenFileReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<TokenFileCase>& info) {
                             return info.param.name;
                         });

struct RefusedFileCase {
    const char* name;
    const char* text;
    const char* reason;
};

const RefusedFileCase kRefusedCases[] = {
    {"Empty", " \n\n", "está vazio."},
    {"CodeWithLetters",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-bia-0123456789abcdefghijklmnop 7a\n", "linha 2"},
    {"CodeTooLong",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-bia-0123456789abcdefghijklmnop 0000000000007\n",
     "linha 2"},
    {"ThreeWords",
     "tok-ana-0123456789abcdefghijklmnop 5\n\ntok-bia-0123456789abcdefghijklmnop 7 extra\n",
     "linha 3"},
    {"RepeatedToken",
     "tok-ana-0123456789abcdefghijklmnop 5\ntok-ana-0123456789abcdefghijklmnop 7\n", "linha 2"},
    {"ShortBareToken", "tok-curto\n", "linha 1 um token de menos de 32 caracteres"},
    {"ShortTokenAmongPairs", "tok-ana-0123456789abcdefghijklmnop 5\ntok-curto-demais 7\n",
     "linha 2 um token de menos de 32"},
};

class TokenFileRefusedTest : public testing::TestWithParam<RefusedFileCase> {};

TEST_P(TokenFileRefusedTest, NamesTheLineAndNeverTheToken) {
    QString error;
    EXPECT_FALSE(AccessToken::fromFileText(QString::fromUtf8(GetParam().text), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    // The tokens in these cases start with this prefix, so a message that quoted one would contain
    // it.
    EXPECT_FALSE(error.contains("tok-")) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TokenFileRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedFileCase>& info) {
                             // gtest needs these names to be unique within the suite and made of
                             // letters and digits, which holds for new rows of the table too.
                             return info.param.name;
                         });

}  // namespace
}  // namespace kov::appserver::test
