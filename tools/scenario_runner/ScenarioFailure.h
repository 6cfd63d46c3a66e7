// An expectation that does not hold, as a step raises it: what the scenario expected and what the
// runner saw instead. The executor adds the line and stops the scenario there.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class EScenarioFailure : public std::exception {
public:
    EScenarioFailure(QString expected, QString saw)
        : expected_(std::move(expected)),
          saw_(std::move(saw)),
          utf8_((expected_ + " / " + saw_).toUtf8()) {}
    const QString& Expected() const { return expected_; }
    const QString& Saw() const { return saw_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString expected_;
    QString saw_;
    QByteArray utf8_;
};

// The scenario needs something this build does not have (a test option of the server): the run
// ends there, neither passed nor failed.
class EScenarioSkipped : public std::exception {
public:
    explicit EScenarioSkipped(QString why) : why_(std::move(why)), utf8_(why_.toUtf8()) {}
    const QString& Why() const { return why_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString why_;
    QByteArray utf8_;
};

// The first failure of a run, with the line of the statement that found it.
struct TScenarioFailure {
    int line = 0;
    // Where an included statement was written ("fixture:3"); empty for the scenario's own.
    QString file;
    QString expected;
    QString saw;
};
