// kov_scenario FILE: runs one scenario against the real server and package, headless.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "ScenarioRunner.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: kov_scenario FILE" << Qt::endl;
        return ScenarioRunner::Malformed;
    }
    return ScenarioRunner::Run(args[1]);
}
