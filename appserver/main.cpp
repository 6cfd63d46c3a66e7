// kov_appserver: serves "KOV13000.rdmCalendOper" over JSON-RPC on TCP and stores FERIOPER.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "storage/Database.h"
#include "Log.h"
#include "rpc/ModuleRegistry.h"
#include "storage/Schema.h"
#include "net/Server.h"
#include "net/TlsSettings.h"
#include "ServerOptions.h"
#include "SignalWatcher.h"

using namespace kov::appserver;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitStartup = 1;

int fail(const QString& message, int code) {
    qCCritical(lcAppServer).noquote() << message;
    return code;
}

// Creates the SQLite file's folder, and the tables and demo rows when asked, on a connection of
// its own that is closed before the first client arrives.
std::optional<QString> prepareDatabase(const DatabaseUri& uri, const ServerOptions& options) {
    if (uri.backend() == Backend::Sqlite) QDir().mkpath(QFileInfo(uri.sqlitePath()).absolutePath());
    Database database(uri, QStringLiteral("startup"), QStringLiteral("startup"));
    std::optional<StoreFailure> failed = database.open();
    if (!failed && options.createSchema) failed = Schema::create(database);
    if (!failed && options.demoData) failed = Schema::loadDemoData(database);
    if (!failed) failed = Schema::verify(database);
    if (failed) return failed->message;
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{type} %{message}"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kov_appserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Servidor de aplicação do calendário de dias não úteis por operador (KOV13000): "
        "serve o módulo \"KOV13000.rdmCalendOper\" em JSON-RPC 2.0 sobre TCP."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    ServerOptions::describe(parser);
    TlsSettings::describe(parser);
    if (!parser.parse(QCoreApplication::arguments())) return fail(parser.errorText(), kExitUsage);
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();

    const std::variant<ServerOptions, QString> read = ServerOptions::read(parser);
    if (const QString* reason = std::get_if<QString>(&read)) return fail(*reason, kExitUsage);
    const ServerOptions& options = std::get<ServerOptions>(read);

    std::variant<std::optional<TlsSettings>, QString> tls = TlsSettings::read(parser);
    if (const QString* reason = std::get_if<QString>(&tls)) return fail(*reason, kExitUsage);
    std::optional<TlsSettings>& tlsSettings = std::get<std::optional<TlsSettings>>(tls);

    QString reason;
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(options.database, &reason);
    if (!uri) return fail(reason, kExitUsage);
    std::optional<AccessToken> token;
    if (!options.tokenFile.isEmpty()) {
        token = AccessToken::fromFile(options.tokenFile, &reason);
        if (!token) return fail(reason, kExitUsage);
    }

    qCInfo(lcAppServer).noquote() << QStringLiteral("starting: database %1, %2")
                                         .arg(uri->displayText(),
                                              token ? QStringLiteral("access token required")
                                                    : QStringLiteral("no access token"));
    if (std::optional<QString> failed = prepareDatabase(*uri, options))
        return fail(*failed, kExitStartup);

    Server server(ServerContext{*uri, ModuleRegistry::standard(), token, options.maxMessageBytes,
                                tlsSettings ? std::make_shared<const TlsSettings>(std::move(*tlsSettings))
                                            : nullptr},
                  options.maxConnections);
    warnIfPlainBeyondLoopback(options.listenAddress, tlsSettings.has_value());
    if (!server.listen(options.listenAddress, options.port)) {
        return fail(QStringLiteral("Não foi possível escutar em %1:%2: %3")
                        .arg(options.listenAddress.toString())
                        .arg(options.port)
                        .arg(server.errorString()),
                    kExitStartup);
    }
    SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &server,
                     [&server](int number) {
                         qCInfo(lcAppServer).noquote() << "signal" << number << "received";
                         server.stop();
                     });
    QObject::connect(&server, &Server::stopped, &app, [] {
        qCInfo(lcAppServer).noquote() << "stopped";
        QCoreApplication::quit();
    });
    return app.exec();
}
