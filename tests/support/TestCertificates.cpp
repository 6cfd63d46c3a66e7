/*
 * Drives the openssl command to build a small certificate authority and sign certificates with it,
 * all as files in one temporary folder. The constructor makes the self-signed authorities, which
 * Issue then needs for signing. Issue writes a key, a request and an extension file, then signs by
 * one of two routes depending on when the validity starts. A step that fails raises
 * std::runtime_error.
 */
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toUtf8());
}

// A P-256 key; -nodes leaves it unencrypted, so openssl asks for no passphrase.
const QStringList kEcKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

}  // namespace

TTestCertificates::TTestCertificates() {
    for (const QString& authority : {QStringLiteral("ca"), QStringLiteral("other-ca")}) {
        Run(QStringList{"req", "-x509"} + kEcKey +
            QStringList{"-keyout", Path(authority + ".key"), "-out", Path(authority + ".pem"),
                        "-days", "2", "-subj", "/CN=Autoridade de Teste " + authority});
    }
}

// A validity that starts later needs `openssl ca`, the one command that takes a start date; it
// wants a database and a policy of its own.
void TTestCertificates::Issue(const QString& name, const QString& altNames, const TIssue& issue) {
    const QString commonName = issue.commonName.isEmpty() ? name : issue.commonName;
    // Written even without names, since both signing commands below are given this file.
    // "DNS:localhost" becomes "subjectAltName=DNS:localhost".
    WriteText(Path(name + ".ext"),
              altNames.isEmpty() ? QString() : "subjectAltName=" + altNames + "\n");
    Run(QStringList{"req"} + kEcKey +
        QStringList{"-keyout", Path(name + ".key"), "-out", Path(name + ".csr"), "-subj",
                    "/CN=" + commonName});
    QFile::setPermissions(Path(name + ".key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!issue.notYetValid) {
        // The validity counts from now, so negative days put its end in the past.
        Run({"x509", "-req", "-in", Path(name + ".csr"), "-CA", Path("ca.pem"), "-CAkey",
             Path("ca.key"), "-CAcreateserial", "-out", Path(name + ".pem"), "-days",
             QString::number(issue.days), "-extfile", Path(name + ".ext")});
        return;
    }
    // The folder is named after the certificate, so each name has its own index and serial,
    // starting empty and at 01. The policy asks for a common name alone, which is all the
    // request's subject holds.
    const QString db = Path(name + "-ca");
    QDir().mkpath(db);
    WriteText(db + "/index.txt", QString());
    WriteText(db + "/serial", QStringLiteral("01\n"));
    WriteText(db + "/ca.cnf", QStringLiteral("[ca]\ndefault_ca = test\n[test]\n"
                                             "database = %1/index.txt\nnew_certs_dir = %1\n"
                                             "serial = %1/serial\ndefault_md = sha256\n"
                                             "policy = any\n[any]\ncommonName = supplied\n")
                                  .arg(db));
    // Valid from 1 January to 31 December 2099, whatever issue.days says. -batch keeps openssl
    // from asking for confirmation, and -notext leaves the readable dump out of the .pem file.
    Run({"ca", "-batch", "-config", db + "/ca.cnf", "-cert", Path("ca.pem"), "-keyfile",
         Path("ca.key"), "-in", Path(name + ".csr"), "-out", Path(name + ".pem"), "-startdate",
         "20990101000000Z", "-enddate", "20991231000000Z", "-notext", "-extfile",
         Path(name + ".ext")});
}

void TTestCertificates::Run(const QStringList& args) const {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), args);
    // waitForFinished is also false when openssl could not be started, so a machine without it
    // ends up here too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " +
                                 openssl.readAllStandardError().toStdString());
}
