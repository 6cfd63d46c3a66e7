// Option names are part of the server's interface: scripts and tests start it with them.
#include "ServerOptions.h"

#include <QCommandLineParser>

#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

std::optional<long long> readNumber(const QCommandLineParser& parser, const QString& name,
                                    long long minimum, long long maximum) {
    bool ok = false;
    const long long value = parser.value(name).toLongLong(&ok);
    if (!ok || value < minimum || value > maximum) return std::nullopt;
    return value;
}

QString outOfRange(const QString& name, long long minimum, long long maximum) {
    return QStringLiteral("Valor inválido para --%1: informe um inteiro de %2 a %3.")
        .arg(name)
        .arg(minimum)
        .arg(maximum);
}

}  // namespace

void ServerOptions::describe(QCommandLineParser& parser) {
    const ServerOptions defaults;
    parser.addOptions({
        {"listen", QStringLiteral("Endereço em que o servidor escuta (padrão: 127.0.0.1)."),
         "ADDRESS", "127.0.0.1"},
        {"port",
         QStringLiteral(
             "Porta TCP (padrão: 8731). Com 0, escolhe uma porta livre e a informa na linha "
             "\"listening on ENDEREÇO:PORTA\"."),
         "N", QString::number(defaults.port)},
        {"database",
         QStringLiteral(
             "Banco de dados: sqlite:CAMINHO ou postgresql://usuário@host:porta/banco "
             "(padrão: %1). A senha do PostgreSQL fica melhor num arquivo de senhas "
             "(~/.pgpass, ou o indicado em PGPASSFILE) ou em PGPASSWORD: escrita na URI, ela "
             "aparece na lista de processos.")
             .arg(DatabaseUri::defaultText()),
         "URI", DatabaseUri::defaultText()},
        {"token-file",
         QStringLiteral(
             "Arquivo com o token de acesso; com ele, toda conexão deve apresentar o token "
             "(em Open ou Authenticate) antes de qualquer outra chamada."),
         "PATH"},
        {"create-schema",
         QStringLiteral("Cria as tabelas FERIOPER e OPERADOR quando não existem.")},
        {"demo-data",
         QStringLiteral(
             "Carrega operadores e dias não úteis de demonstração (implica --create-schema).")},
        {"max-connections", QStringLiteral("Número máximo de conexões simultâneas (padrão: 64)."),
         "N", QString::number(defaults.maxConnections)},
        {"max-message-bytes",
         QStringLiteral("Tamanho máximo de uma mensagem, em bytes (padrão: 1048576)."), "N",
         QString::number(defaults.maxMessageBytes)},
        {"lock-wait-ms",
         QStringLiteral("SQLite: quanto uma gravação espera, em milissegundos, pelo bloqueio de "
                        "outro processo sobre o arquivo antes de falhar (padrão: 10000)."),
         "N", QString::number(defaults.lockWaitMilliseconds)},
    });
#ifdef KOV_TEST_HOOKS
    parser.addOption({"test-exit-after-commit",
                      QStringLiteral("Somente para testes: encerra o processo logo após o N-ésimo "
                                     "commit de uma gravação, antes de respondê-la."),
                      "N", "0"});
#endif
}

std::variant<ServerOptions, QString> ServerOptions::read(const QCommandLineParser& parser) {
    ServerOptions options;
    const QString listen = parser.value("listen");
    if (listen == QLatin1String("localhost")) {
        options.listenAddress = QHostAddress(QHostAddress::LocalHost);
    } else if (!options.listenAddress.setAddress(listen)) {
        return QStringLiteral("Endereço inválido para --listen: %1.").arg(listen);
    }
    const std::optional<long long> port = readNumber(parser, "port", 0, 65535);
    if (!port) return outOfRange("port", 0, 65535);
    options.port = static_cast<quint16>(*port);
    const std::optional<long long> connections = readNumber(parser, "max-connections", 1, 10000);
    if (!connections) return outOfRange("max-connections", 1, 10000);
    options.maxConnections = static_cast<int>(*connections);
    const std::optional<long long> bytes = readNumber(parser, "max-message-bytes", 64, 1LL << 30);
    if (!bytes) return outOfRange("max-message-bytes", 64, 1LL << 30);
    options.maxMessageBytes = static_cast<qsizetype>(*bytes);
    const std::optional<long long> lockWait = readNumber(parser, "lock-wait-ms", 0, 600000);
    if (!lockWait) return outOfRange("lock-wait-ms", 0, 600000);
    options.lockWaitMilliseconds = static_cast<int>(*lockWait);
#ifdef KOV_TEST_HOOKS
    const std::optional<long long> exitAfter =
        readNumber(parser, "test-exit-after-commit", 0, 1LL << 40);
    if (!exitAfter) return outOfRange("test-exit-after-commit", 0, 1LL << 40);
    options.testExitAfterCommit = *exitAfter;
#endif
    options.database = parser.value("database");
    options.tokenFile = parser.value("token-file");
    options.demoData = parser.isSet("demo-data");
    options.createSchema = parser.isSet("create-schema") || options.demoData;
    return options;
}

}  // namespace kov::appserver
