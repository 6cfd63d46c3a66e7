/*
 * Collects the names a certificate presents and compares them with the host. An address is
 * compared as a parsed address, a DNS name in lower-case ASCII form.
 */
#include "CertificateName.h"

#include <QUrl>
#include <algorithm>

namespace {

QString AsciiName(const QString& name) {
    QString ascii = QString::fromLatin1(QUrl::toAce(name)).toLower();
    // The dot that ends a fully qualified name is dropped, so "example.com." equals "example.com".
    if (ascii.endsWith(u'.')) ascii.chop(1);
    return ascii;
}

// `host` is already in ASCII form. The wildcard label is taken off before the conversion, which
// refuses a "*".
bool DnsNameMatches(const QString& presented, const QString& host) {
    // A host that has no ASCII form arrives here empty and must match nothing.
    if (host.isEmpty()) return false;
    if (!presented.startsWith(QLatin1String("*."))) {
        const QString name = AsciiName(presented);
        return !name.isEmpty() && name == host;
    }
    const QString rest = AsciiName(presented.mid(2));
    // "*.com" leaves "com", which has no dot, and is refused; "*.example.com" leaves "example.com"
    // and goes on.
    if (rest.isEmpty() || rest.count(u'.') < 1) return false;
    const qsizetype dot = host.indexOf(u'.');
    // Cutting at the first dot makes the "*" cover one label: "a.example.com" matches
    // "*.example.com", while "a.b.example.com" leaves "b.example.com" and doesn't.
    return dot > 0 && host.mid(dot + 1) == rest;
}

bool AnyDnsNameMatches(const QStringList& presented, const QString& host) {
    const QString ascii = AsciiName(host);
    return std::any_of(presented.cbegin(), presented.cend(),
                       [&](const QString& name) { return DnsNameMatches(name, ascii); });
}

}  // namespace

TPresentedNames TPresentedNames::Of(const QSslCertificate& certificate) {
    TPresentedNames names;
    const auto alternatives = certificate.subjectAlternativeNames();
    for (auto it = alternatives.cbegin(); it != alternatives.cend(); ++it) {
        if (it.key() == QSsl::DnsEntry) names.dnsNames.append(it.value());
        if (it.key() == QSsl::IpAddressEntry) names.addresses.append(QHostAddress(it.value()));
    }
    names.commonNames = certificate.subjectInfo(QSslCertificate::CommonName);
    return names;
}

bool CertificateNamesHost(const TPresentedNames& names, const QString& host) {
    const QHostAddress address(host);
    if (!address.isNull()) {
        if (!names.addresses.isEmpty() || !names.dnsNames.isEmpty())
            return names.addresses.contains(address);
        return std::any_of(names.commonNames.cbegin(), names.commonNames.cend(),
                           [&](const QString& name) { return QHostAddress(name) == address; });
    }
    return AnyDnsNameMatches(names.dnsNames.isEmpty() ? names.commonNames : names.dnsNames, host);
}
