// kov_appserver: serves "KOV13000.rdmCalendOper" over JSON-RPC on TCP and stores FERIOPER.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cstdio>

#include "ConfigFile.h"
#include "HttpRoutes.h"
#include "ServerCommandLine.h"
#include "ServerOptions.h"
#include "ServerThreadSource.h"
#include "SignalWatcher.h"
#include "SystemdNotify.h"
#include "Watchdog.h"
#include "admin/AdminCommand.h"
#include "base/Log.h"
#include "base/TestHooks.h"
#include "calendar/RdmCalendOper.h"
#include "metrics/ServerMetrics.h"
#include "net/DescriptorLimit.h"
#include "net/MemoryRelease.h"
#include "net/Server.h"
#include "net/TlsSettings.h"
#include "rpc/DispatcherSource.h"
#include "rpc/ModuleRegistry.h"
#include "rpc/ServerContext.h"
#include "settings/CommandLineTexts.h"
#include "storage/Database.h"
#include "storage/Migrations.h"
#include "storage/Schema.h"
#include "wire/Protocol.h"

using namespace kov::appserver;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitStartup = 1;
// Descriptors beside the connections' own: the listener, database files and sockets, logs.
constexpr qint64 kSpareDescriptors = 256;

// The remote data modules this server offers, by the name a client opens.
// `feedBaseUrl` tells where the HTTP port is reached (empty without one); it is asked when a
// module is made, so it may be settled after the registry, before the first connection.
ModuleRegistry serverModules(std::function<QString()> feedBaseUrl) {
    ModuleRegistry registry;
    registry.add(QLatin1String(kov::wire::protocol::kCalendOperModule),
                 [feedBaseUrl](Database& database, const SessionIdentity& identity) {
                     return std::make_unique<RdmCalendOper>(database, identity, feedBaseUrl());
                 });
    return registry;
}

int fail(const QString& message, int code) {
    qCCritical(lcAppServer).noquote() << message;
    return code;
}

// Creates the SQLite file's folder, and the tables when asked, brings the schema to this
// server's version and loads the demo rows when asked, on a connection of its own that is
// closed before the first client arrives.
std::optional<QString> prepareDatabase(const DatabaseUri& uri, const ServerOptions& options) {
    if (uri.backend() == Backend::Sqlite) QDir().mkpath(QFileInfo(uri.sqlitePath()).absolutePath());
    Database database(uri, QStringLiteral("startup"), QStringLiteral("startup"));
    std::optional<StoreFailure> failed = database.open();
    if (!failed) {
        failed = Migrations::underLock(database, [&]() -> std::optional<StoreFailure> {
            if (options.createSchema) {
                if (std::optional<StoreFailure> created = Schema::create(database)) return created;
            }
            if (std::optional<StoreFailure> missing = Schema::verify(database)) return missing;
            if (std::optional<StoreFailure> refused = Migrations::apply(database)) return refused;
            if (options.demoData) return Schema::loadDemoData(database);
            return std::nullopt;
        });
    }
    if (failed) return failed->message;
    return std::nullopt;
}

// Anyone who can reach a non-loopback address without a token can read and change every
// operator's calendar.
void warnWhenOpen(const ServerOptions& options, bool tokenRequired) {
    if (options.listenAddress.isLoopback() || tokenRequired) return;
    qCWarning(lcAppServer).noquote()
        << QStringLiteral(
               "WARNING: listening on %1, beyond the loopback address, WITHOUT an "
               "access token: anyone who can reach this address can read and change "
               "every operator's calendar. Give --token-file, or listen on 127.0.0.1.")
               .arg(options.listenAddress.toString());
}

void warnWhenFewDescriptors(const ServerOptions& options) {
    const qint64 wanted = options.limits.maxConnections + kSpareDescriptors;
    const qint64 limit = DescriptorLimit::raiseTo(wanted);
    if (limit >= wanted) return;
    qCWarning(lcAppServer).noquote()
        << QStringLiteral(
               "the limit of %1 open files is below --max-connections %2 plus %3: from about "
               "%4 connections on, new clients get the -32005 answer (out of file "
               "descriptors) until one closes (raise the limit with ulimit -n or LimitNOFILE)")
               .arg(limit)
               .arg(options.limits.maxConnections)
               .arg(kSpareDescriptors)
               .arg(std::max<qint64>(0, limit - kSpareDescriptors));
}

// Where people reach the HTTP port: --http-public-url, or the scheme, address and port it listens
// on, the machine's name standing for an address of every interface.
QString feedBaseUrl(const ServerOptions& options, quint16 boundPort, bool encrypted) {
    if (!options.httpPublicUrl.isEmpty()) return options.httpPublicUrl;
    const QHostAddress& address = *options.httpAddress;
    const bool any = address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 ||
                     address == QHostAddress::Any;
    QString host = any ? QSysInfo::machineHostName() : address.toString();
    if (!any && address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QStringLiteral("[%1]").arg(host);
    return QStringLiteral("%1://%2:%3")
        .arg(encrypted ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(boundPort);
}

}  // namespace

int main(int argc, char* argv[]) {
    MemoryRelease::configureAllocator(argv);
    // Qt's own event loop instead of GLib's: under GLib's, each write to a socket turns its
    // write notifier on and off again, and each change wakes the thread's own loop through
    // its eventfd, two system calls per answer.
    qputenv("QT_NO_GLIB", "1");
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{type} %{message}"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kov_appserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    kov::settings::CommandLineTexts::install();

    // Help and version of our own, in Portuguese; Qt's would add --help-all, whose Qt options
    // this server does not take.
    QCommandLineParser commandLine;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Mostra a versão."));
    commandLine.addOptions({help, version});
    ServerCommandLine::describe(commandLine);
    if (!commandLine.parse(QCoreApplication::arguments()))
        return fail(commandLine.errorText(), kExitUsage);
    if (commandLine.isSet(help)) commandLine.showHelp(0);
    if (commandLine.isSet(version)) commandLine.showVersion();

    QString reason;
    const std::optional<QStringList> arguments =
        ConfigFile::effectiveArguments(commandLine, QCoreApplication::arguments(), &reason);
    if (!arguments) return fail(reason, kExitUsage);
    QCommandLineParser parser;
    ServerCommandLine::describe(parser);
    if (!parser.parse(*arguments)) return fail(parser.errorText(), kExitUsage);
    const std::variant<AdminCommand, QString> command = AdminCommand::read(parser);
    if (const QString* failed = std::get_if<QString>(&command)) return fail(*failed, kExitUsage);

    const std::variant<ServerOptions, QString> read = ServerOptions::read(parser);
    if (const QString* reason = std::get_if<QString>(&read)) return fail(*reason, kExitUsage);
    const ServerOptions& options = std::get<ServerOptions>(read);
    std::variant<std::optional<TlsSettings>, QString> tls = TlsSettings::read(parser);
    if (const QString* reason = std::get_if<QString>(&tls)) return fail(*reason, kExitUsage);
    std::optional<TlsSettings>& tlsSettings = std::get<std::optional<TlsSettings>>(tls);

    std::optional<DatabaseUri> uri = DatabaseUri::parse(options.database, &reason);
    if (!uri) return fail(reason, kExitUsage);
    uri->setLockWaitMilliseconds(options.lockWaitMilliseconds);
    TestHooks::setExitAfterCommit(options.testExitAfterCommit);
    TestHooks::setFeaturesHidden(options.testWithoutFeatures != 0);
    if (std::get<AdminCommand>(command).kind != AdminCommand::Kind::Serve) {
        ServerOptions tableCreation = options;
        tableCreation.createSchema = true;
        tableCreation.demoData = false;
        return std::get<AdminCommand>(command).run(*uri, [&](const DatabaseUri& target) {
            return prepareDatabase(target, tableCreation);
        });
    }
    std::optional<AccessToken> token;
    if (!options.tokenFile.isEmpty()) {
        token = AccessToken::fromFile(options.tokenFile, &reason);
        if (!token) return fail(reason, kExitUsage);
    }

    qCInfo(lcAppServer).noquote() << QStringLiteral("starting: database %1, %2")
                                         .arg(uri->displayText(),
                                              token ? QStringLiteral("access token required")
                                                    : QStringLiteral("no access token"));
    if (uri->hasPassword()) {
        qCWarning(lcAppServer).noquote()
            << "the database URI holds a password, which shows in the process list: put it in a "
               "password file (~/.pgpass or PGPASSFILE) or in PGPASSWORD instead";
    }
    if (std::optional<QString> failed = prepareDatabase(*uri, options))
        return fail(*failed, kExitStartup);

    warnWhenFewDescriptors(options);
    metrics::server()
        .buildInfo.with({QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion())})
        .set(1);
    const bool encrypted = tlsSettings.has_value();
    if (encrypted) tlsSettings->logStart();
    // Settled once the HTTP port is bound, before the event loop hands out any connection.
    QString feedBase;
    auto httpState = std::make_shared<HttpState>();
    // The sessions' context outlives the server, whose threads read it until they end.
    const ServerContext context{*uri, serverModules([&feedBase] { return feedBase; }), token,
                                options.limits};
    Server server(
        TransportSettings{
            options.limits,
            encrypted ? std::make_shared<const TlsSettings>(std::move(*tlsSettings)) : nullptr,
            token.has_value()},
        ServerThreadSource::factory(context, httpState), static_cast<int>(options.threads));
    if (!server.listen(options.listenAddress, static_cast<quint16>(options.port))) {
        return fail(QStringLiteral("Não foi possível escutar em %1:%2: %3")
                        .arg(options.listenAddress.toString())
                        .arg(options.port)
                        .arg(server.errorString()),
                    kExitStartup);
    }
    if (options.httpAddress) {
        if (!server.listenHttp(*options.httpAddress, static_cast<quint16>(options.httpPort))) {
            return fail(QStringLiteral("Não foi possível escutar o porto HTTP em %1:%2: %3")
                            .arg(options.httpAddress->toString())
                            .arg(options.httpPort)
                            .arg(server.httpErrorString()),
                        kExitStartup);
        }
        feedBase = feedBaseUrl(options, server.httpPort(), encrypted);
        warnIfPlainBeyondLoopback(*options.httpAddress, encrypted);
    }
    warnWhenOpen(options, token.has_value());
    warnIfPlainBeyondLoopback(options.listenAddress, encrypted);
    SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &server,
                     [&server, httpState](int number) {
                         qCInfo(lcAppServer).noquote() << "signal" << number << "received";
                         httpState->stopping = true;
                         SystemdNotify::stopping();
                         server.stop();
                     });
    QObject::connect(&server, &Server::stopped, &app, [] {
        qCInfo(lcAppServer).noquote() << "stopped";
        QCoreApplication::quit();
    });
    // Only now: a stop asked for right after readiness must find the signal watcher in place.
    SystemdNotify::ready(QStringLiteral("Atendendo em %1").arg(options.listenAddress.toString()));
    Watchdog watchdog(server);
    watchdog.start();
    return app.exec();
}
