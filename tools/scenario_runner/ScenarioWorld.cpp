#include "ScenarioWorld.h"

#include <stdexcept>

#include "ScenarioMainForm.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "data/GeneralDatabase.h"
#include "services/Orvalo.h"

TScenarioWorld::TScenarioWorld(const QString& packageFile, TPackageFolder::TResources resources) {
    try {
        Build(packageFile, resources);
    } catch (...) {
        TearDown();
        throw;
    }
}

TScenarioWorld::~TScenarioWorld() {
    TearDown();
}

void TScenarioWorld::Build(const QString& packageFile, TPackageFolder::TResources resources) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder: " + dir_.errorString().toStdString());
    const QString databasePath = dir_.filePath(QStringLiteral("kov13000.sqlite"));
    server_ = std::make_unique<TScenarioServer>(databasePath,
                                                dir_.filePath(QStringLiteral("kov_appserver.log")));
    // The server creates the schema, so the file and its tables exist once it listens.
    server_->Start();
    database_ = std::make_unique<TScenarioDatabase>(databasePath);
    dtmDBGeral::Open("sqlite:" + databasePath);
    session_ = std::make_unique<TScenarioSession>(
        [server = server_.get()] { return server->PortForConnect(); });
    Orvalo::SetSession(session_.get());
    robot_ = std::make_unique<TRobot>();
    // As the host: the package is loaded and initialized before the main form exists.
    packageFolder_ = std::make_unique<TPackageFolder>(packageFile, resources);
    package_ = std::make_unique<TPackageModule>(packageFolder_->PackageFile());
    TfrmScenarioMain* main = nullptr;
    Application().CreateForm(main);
    Application().SetMainForm(main);
    Application().RunInput([main] { main->Show(); });
    context_ =
        std::make_unique<TScenarioContext>(*robot_, *session_, *database_, *server_, *package_);
}

void TScenarioWorld::TearDown() {
    // Forms first, while their package is loaded and the context still watches them go.
    Application().FreeAllForms();
    context_.reset();
    package_.reset();
    packageFolder_.reset();
    robot_.reset();
    Orvalo::SetSession(nullptr);
    dtmDBGeral::Close();
    database_.reset();
    server_.reset();
    Clock::UseSystemClock();
}
