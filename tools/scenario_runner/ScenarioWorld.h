// Everything one scenario runs in, built in dependency order and torn down in reverse: a temporary
// folder with the SQLite file, the server on it, the fixture connection, the general database,
// the session, the robot, the main form and the package. The forms go before the package that
// holds their code.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "PackageFolder.h"
#include "PackageModule.h"
#include "ScenarioContext.h"
#include "ScenarioDatabase.h"
#include "ScenarioServer.h"
#include "ScenarioSession.h"
#include "robot/Robot.h"

class TScenarioWorld {
public:
    // The package is loaded from a folder of its own, with the resources asked for. Raises
    // std::runtime_error (or the platform's Exception) when a part cannot be built.
    TScenarioWorld(const QString& packageFile, TPackageFolder::TResources resources);
    ~TScenarioWorld();
    TScenarioWorld(const TScenarioWorld&) = delete;
    TScenarioWorld& operator=(const TScenarioWorld&) = delete;

    TScenarioContext& Context() { return *context_; }

private:
    void Build(const QString& packageFile, TPackageFolder::TResources resources);
    // Undoes what Build did, also when Build stopped half-way.
    void TearDown();

    // Members in the order they are built.
    QTemporaryDir dir_;
    std::unique_ptr<TScenarioServer> server_;
    std::unique_ptr<TScenarioDatabase> database_;
    std::unique_ptr<TScenarioSession> session_;
    std::unique_ptr<TRobot> robot_;
    std::unique_ptr<TPackageFolder> packageFolder_;
    std::unique_ptr<TPackageModule> package_;
    std::unique_ptr<TScenarioContext> context_;
};
