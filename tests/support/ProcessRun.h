// A program run to its end (or killed after a minute), for its exit code and output.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TProcessRun {
    int exitCode = -1;  // -1 when it crashed or did not end in time
    QString out;
    QString err;
};

TProcessRun RunProcessToEnd(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
