// A throwaway certificate authority in a temporary folder and certificates it signs, made by the
// openssl command, for tests of TLS between real processes.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct TCertificateIssue {
    QString commonName;  // empty: the certificate's name
    // Days of validity from now; negative for one that has already expired.
    int days = 2;
    // A validity that starts in the future (not yet valid), instead of `days`.
    bool notYetValid = false;
};

class TTestCertificates {
public:
    using TIssue = TCertificateIssue;
    // Makes ca.pem and other-ca.pem (a second authority, trusted by no one), each with its key.
    TTestCertificates();

    // Makes NAME.pem and NAME.key (owner-only), signed by ca.pem, for the subject alternative
    // names `altNames` ("IP:127.0.0.1,DNS:localhost"; empty: none).
    void Issue(const QString& name, const QString& altNames, const TIssue& issue = {});
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    void Run(const QStringList& args) const;

    QTemporaryDir dir_;
};
