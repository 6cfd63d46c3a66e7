// Whether a server's certificate is for the host the client connected to, by RFC 6125's rules:
// when the certificate names DNS hosts among its subject alternative names, its common name is
// not looked at. Qt's own check also takes a common name that matches while the alternative names
// name another host; this one runs after it, on the certificate Qt accepted.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

struct TPresentedNames {
    QStringList dnsNames;           // subject alternative names of DNS type
    QList<QHostAddress> addresses;  // subject alternative names of IP type
    QStringList commonNames;        // of the subject

    static TPresentedNames Of(const QSslCertificate& certificate);
};

// `host` as the client named it: a DNS name or an IP address. An address matches an IP name only;
// a DNS name matches a DNS name, case-insensitively, after conversion to its ASCII form, where a
// left-most label "*" stands for one label (never in a name of fewer than three labels, and only
// as the whole label). The common name counts only for a certificate without alternative names
// of the host's type (DNS names for a DNS host; any alternative name for an address).
bool CertificateNamesHost(const TPresentedNames& names, const QString& host);
