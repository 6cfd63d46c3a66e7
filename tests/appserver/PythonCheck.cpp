/*
 * Hands the whole input to the script, closes the pipe so that the script sees its end, and waits
 * at most 30 seconds before parsing what was printed.
 */
#include "PythonCheck.h"

#include <QJsonDocument>
#include <QProcess>

namespace kov::appserver::test {

QJsonObject runPythonCheck(const QString& script, const QByteArray& input, QString* error) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KOV_TEST_SCRIPTS_DIR "/") + script});
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &parse);
    // Written only on failure: the caller passes `error` in empty to recognise success.
    if (parse.error != QJsonParseError::NoError) *error = parse.errorString();
    return document.object();
}

}  // namespace kov::appserver::test
