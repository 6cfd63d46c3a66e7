// A malformed scenario: the line where the parser stopped and what it found wrong there.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class EScenarioSyntax : public std::exception {
public:
    EScenarioSyntax(int line, QString message)
        : line_(line), message_(std::move(message)), utf8_(message_.toUtf8()) {}
    int Line() const { return line_; }
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int line_;
    QString message_;
    QByteArray utf8_;
};
