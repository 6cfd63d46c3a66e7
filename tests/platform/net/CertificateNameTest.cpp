// RFC 6125's rules for the names of a server's certificate, on the names alone.
#include <gtest/gtest.h>

#include "net/CertificateName.h"

namespace {

struct TNameCase {
    const char* name;
    QStringList dnsNames;
    QStringList addresses;
    QStringList commonNames;
    const char* host;
    bool matches;
};

const TNameCase kNameCases[] = {
    {"ExactDnsName", {"calendario.exemplo"}, {}, {}, "calendario.exemplo", true},
    {"CaseAndTrailingDot", {"Calendario.Exemplo"}, {}, {}, "CALENDARIO.exemplo.", true},
    {"OtherDnsName", {"outro.exemplo"}, {}, {}, "calendario.exemplo", false},
    {"WildcardOneLabel", {"*.exemplo.com.br"}, {}, {}, "calendario.exemplo.com.br", true},
    {"WildcardNotTheParent", {"*.exemplo.com.br"}, {}, {}, "exemplo.com.br", false},
    {"WildcardNotTwoLabels", {"*.exemplo.com.br"}, {}, {}, "a.b.exemplo.com.br", false},
    {"WildcardNeedsThreeLabels", {"*.br"}, {}, {}, "exemplo.br", false},
    {"PartialWildcardIsNoWildcard", {"cal*.exemplo.com"}, {}, {}, "calendario.exemplo.com", false},
    {"InternationalNameInAsciiForm",
     {"*.bücher.exemplo"},
     {},
     {},
     "loja.xn--bcher-kva.exemplo",
     true},
    {"CommonNameIgnoredBesideDnsNames",
     {"outro.exemplo"},
     {},
     {"calendario.exemplo"},
     "calendario.exemplo",
     false},
    {"CommonNameWithoutAlternativeNames",
     {},
     {},
     {"calendario.exemplo"},
     "calendario.exemplo",
     true},
    {"CommonNameBesideAddressesOnly",
     {},
     {"192.0.2.1"},
     {"calendario.exemplo"},
     "calendario.exemplo",
     true},
    {"AddressName", {"calendario.exemplo"}, {"192.0.2.1"}, {}, "192.0.2.1", true},
    {"AddressNotADnsName", {"192.0.2.1"}, {}, {}, "192.0.2.1", false},
    {"AddressCommonNameIgnoredBesideAlternativeNames",
     {"outro.exemplo"},
     {},
     {"192.0.2.1"},
     "192.0.2.1",
     false},
    {"AddressCommonNameWithoutAlternativeNames", {}, {}, {"192.0.2.1"}, "192.0.2.1", true},
    {"IPv6InAnyForm", {}, {"0:0:0:0:0:0:0:1"}, {}, "::1", true},
    {"OtherAddress", {}, {"192.0.2.1"}, {}, "192.0.2.2", false},
};

void PrintTo(const TNameCase& c, std::ostream* os) {
    *os << c.name;
}

class CertificateNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(CertificateNameTest, FollowsRfc6125) {
    const TNameCase& c = GetParam();
    TPresentedNames names{c.dnsNames, {}, c.commonNames};
    for (const QString& address : c.addresses) names.addresses.append(QHostAddress(address));
    EXPECT_EQ(CertificateNamesHost(names, QString::fromUtf8(c.host)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, CertificateNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
