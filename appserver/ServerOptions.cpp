// Option names are part of the server's interface: scripts and tests start it with them. Every
// numeric option is one row of numberOptions(), which both describe() and read() use.
#include "ServerOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QThread>
#include <limits>

#include "net/MemoryBudget.h"
#include "storage/DatabaseUri.h"

namespace kov::appserver {

namespace {

// One numeric option: its help, its inclusive range and the ServerOptions field behind it. `field`
// returns a reference, so the same row lets options() read the default out of a fresh
// ServerOptions and lets read() store the parsed value.
struct NumberOption {
    const char* name;
    const char* valueName;
    QString help;  // "%1" stands for the default, or for a note of the machine's own (perMachine)
    qint64 minimum;
    qint64 maximum;
    qint64& (*field)(ServerOptions&);
    // When true, the help's "%1" is filled by machineNote() instead of the plain default.
    bool perMachine = false;
};

// Built once, on the first call. A new row is enough to declare, document, range-check and store
// an option. Its help needs a "%1" for options() to fill, and its default must lie within its own
// range, because read() checks defaults like typed values.
const std::vector<NumberOption>& numberOptions() {
    static const std::vector<NumberOption> options = {
        {"port", "N",
         QStringLiteral("Porta TCP (padrão: %1). Com 0, escolhe uma porta livre e a informa na "
                        "linha \"listening on ENDEREÇO:PORTA\"."),
         0, 65535, [](ServerOptions& o) -> qint64& { return o.port; }},
        {"threads", "N",
         QStringLiteral("Threads de E/S, cada uma com sua conexão ao banco de dados (padrão: com "
                        "SQLite, o número de processadores, no mínimo 2; com PostgreSQL, 4 vezes "
                        "esse número, no máximo 64%1)."),
         1, 256, [](ServerOptions& o) -> qint64& { return o.threads; }, true},
        {"max-connections", "N",
         QStringLiteral("Número máximo de conexões simultâneas (padrão: %1); a seguinte recebe o "
                        "erro -32005 e é encerrada."),
         1, 1000000, [](ServerOptions& o) -> qint64& { return o.limits.maxConnections; }},
        {"max-message-bytes", "N",
         QStringLiteral("Tamanho máximo de uma mensagem, em bytes (padrão: %1)."), 64, 1LL << 30,
         [](ServerOptions& o) -> qint64& { return o.limits.maxMessageBytes; }},
        {"max-unsent-bytes", "N",
         QStringLiteral("Bytes de respostas ainda não enviadas a partir dos quais o servidor para "
                        "de ler do cliente até que ele as receba (padrão: %1)."),
         1024, 1LL << 30, [](ServerOptions& o) -> qint64& { return o.limits.maxUnsentBytes; }},
        {"max-batch-requests", "N",
         QStringLiteral("Número máximo de requisições em um lote (padrão: %1)."), 1, 1000000,
         [](ServerOptions& o) -> qint64& { return o.limits.maxBatchRequests; }},
        {"max-batch-answer-bytes", "N",
         QStringLiteral("Tamanho das respostas de um lote a partir do qual as requisições "
                        "restantes não são executadas (padrão: %1); uma resposta isolada nunca é "
                        "cortada."),
         1024, 1LL << 30, [](ServerOptions& o) -> qint64& { return o.limits.maxBatchAnswerBytes; }},
        {"token-timeout", "SEGUNDOS",
         QStringLiteral("Segundos que uma conexão tem para apresentar o token, quando exigido "
                        "(padrão: %1)."),
         1, 86400, [](ServerOptions& o) -> qint64& { return o.limits.tokenTimeoutSeconds; }},
        {"lock-wait-ms", "MS",
         QStringLiteral("SQLite: quanto uma gravação espera, em milissegundos, pelo bloqueio de "
                        "outro processo sobre o arquivo antes de falhar (padrão: %1)."),
         0, 600000, [](ServerOptions& o) -> qint64& { return o.lockWaitMilliseconds; }},
#ifdef KOV_TEST_HOOKS
        {"test-exit-after-commit", "N",
         QStringLiteral("Somente para testes: encerra o processo logo após o N-ésimo commit de uma "
                        "gravação, antes de respondê-la (padrão: %1, desligado)."),
         0, 1LL << 40, [](ServerOptions& o) -> qint64& { return o.testExitAfterCommit; }},
        {"test-without-features", "0|1",
         QStringLiteral("Somente para testes: com 1, o Open não anuncia recursos, como um servidor "
                        "anterior a eles (padrão: %1)."),
         0, 1, [](ServerOptions& o) -> qint64& { return o.testWithoutFeatures; }},
#endif
        {"message-timeout", "SEGUNDOS",
         QStringLiteral("Segundos para que uma mensagem começada chegue inteira (padrão: %1). "
                        "Uma conexão ociosa entre mensagens não tem limite de tempo."),
         1, 86400, [](ServerOptions& o) -> qint64& { return o.limits.messageTimeoutSeconds; }},
    };
    return options;
}

// "127.0.0.1:8732", "[::1]:8732", "localhost:8732", "0.0.0.0:8732".
std::optional<QString> readHttpListen(const QString& text, ServerOptions* options) {
    const QString invalid =
        QStringLiteral(
            "Valor inválido para --http-listen: %1; informe ENDEREÇO:PORTA, como "
            "127.0.0.1:8732 ou [::1]:8732.")
            .arg(text);
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8732"
    // splits into "[::1]" and "8732", and the brackets are then removed to give "::1".
    const qsizetype colon = text.lastIndexOf(u':');
    // Refuses a text without a colon (-1) and one with nothing before it (0).
    if (colon <= 0) return invalid;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    bool ok = false;
    const qint64 port = text.mid(colon + 1).toLongLong(&ok);
    // An empty port fails the conversion and is refused; 0 is accepted and means any free port.
    if (!ok || port < 0 || port > 65535) return invalid;
    QHostAddress address;
    // "localhost" is the one name understood, as the IPv4 loopback. setAddress() takes only
    // numeric addresses and looks no name up.
    if (host == QLatin1String("localhost")) {
        address = QHostAddress(QHostAddress::LocalHost);
    } else if (!address.setAddress(host)) {
        return invalid;
    }
    // Stored only after both parts passed, so a refused text leaves `options` untouched. A set
    // httpAddress is also what marks the HTTP port as wanted.
    options->httpAddress = address;
    options->httpPort = port;
    return std::nullopt;
}

constexpr char kMaxMemoryOption[] = "max-memory";
// The least that --max-memory accepts, 8388608 bytes.
constexpr qint64 kSmallestBudget = 8 * 1024 * 1024;

// A byte count, with an optional K, M or G (powers of 1024).
std::optional<qint64> byteSize(const QString& text) {
    // Fifteen digits at most, so the conversion to qint64 below cannot overflow. A sign, a
    // fraction or a space before the unit does not match.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,15})([KkMmGg]?)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const qint64 number = match.captured(1).toLongLong();
    const QString unit = match.captured(2).toUpper();
    const int shift = unit == u"K" ? 10 : unit == u"M" ? 20 : unit == u"G" ? 30 : 0;
    // Checks before shifting, since the product may not fit. With G the shift is 30 and the
    // largest number allowed is 8589934591; anything above is refused instead of overflowing.
    if (number > (std::numeric_limits<qint64>::max() >> shift)) return std::nullopt;
    // "64K" gives 64 << 10, which is 65536.
    return number << shift;
}

// Serves a text that is no integer and a number out of range alike, so the message states both
// bounds.
QString outOfRange(const QString& name, qint64 minimum, qint64 maximum) {
    return QStringLiteral("Valor inválido para --%1: informe um inteiro de %2 a %3.")
        .arg(name)
        .arg(minimum)
        .arg(maximum);
}

}  // namespace

// With 8 processors SQLite gets 8 threads and PostgreSQL 32; with 32 processors PostgreSQL would
// get 128 and is held to 64. idealThreadCount() may return 1, which is raised to 2 and makes 8 for
// PostgreSQL.
qint64 ServerOptions::defaultThreadCount(Backend backend) {
    const qint64 processors = qMax(2, QThread::idealThreadCount());
    return backend == Backend::Postgres ? qMin<qint64>(4 * processors, 64) : processors;
}

namespace {

// The database's backend decides the default; a URI that does not parse fails later, on its own.
qint64 threadsWithoutOption(const QString& database) {
    // The reason is dropped because only a thread count is wanted here; a URI that does not parse
    // gets SQLite's.
    QString ignored;
    const std::optional<DatabaseUri> uri = DatabaseUri::parse(database, &ignored);
    return ServerOptions::defaultThreadCount(uri ? uri->backend() : Backend::Sqlite);
}

// The defaults of this machine for the one option whose default is the machine's (--threads), for
// --help; the man page states the rule alone.
QString machineNote(const ServerOptions& defaults, ServerOptions::Defaults shown) {
    // An empty note makes the "%1" vanish from the help, leaving the general rule alone.
    if (shown == ServerOptions::Defaults::InGeneral) return QString();
    // A fresh ServerOptions holds SQLite's count in `threads`, so with 8 processors this reads ";
    // nesta máquina, 8 e 32".
    return QStringLiteral("; nesta máquina, %1 e %2")
        .arg(defaults.threads)
        .arg(ServerOptions::defaultThreadCount(Backend::Postgres));
}

// Changes only the wording of the help; the option's actual default is DatabaseUri::defaultText()
// in both cases.
QString databaseDefault(ServerOptions::Defaults shown) {
    return shown == ServerOptions::Defaults::OfThisMachine
               ? DatabaseUri::defaultText()
               : QStringLiteral(
                     "sqlite:$XDG_DATA_HOME/kov13000/kov13000.sqlite, sem "
                     "XDG_DATA_HOME sqlite:~/.local/share/kov13000/kov13000.sqlite");
}

}  // namespace

QList<QCommandLineOption> ServerOptions::options(Defaults shown) {
    // The field initialisers of ServerOptions and ConnectionLimits are the source of the numeric
    // defaults, so changing one there changes the help and the parser together.
    ServerOptions defaults;
    QList<QCommandLineOption> options{
        {"listen",
         QStringLiteral("Endereço em que o servidor escuta (padrão: 127.0.0.1). Fora do loopback, "
                        "use --token-file: sem ele, qualquer um que alcance o endereço lê e altera "
                        "os calendários."),
         "ENDERECO", "127.0.0.1"},
        {"database",
         QStringLiteral(
             "Banco de dados: sqlite:CAMINHO ou postgresql://usuário@host:porta/banco "
             "(padrão: %1). Com um primário e suas réplicas, liste todos e peça o que aceita "
             "gravações: postgresql://usuário@db1:5432,db2:5432/banco?target_session_attrs="
             "read-write; depois de uma promoção, o servidor se reconecta ao novo primário. A "
             "senha do PostgreSQL fica melhor num arquivo de senhas "
             "(~/.pgpass, ou o indicado em PGPASSFILE) ou em PGPASSWORD: escrita na URI, ela "
             "aparece na lista de processos.")
             .arg(databaseDefault(shown)),
         "URI", DatabaseUri::defaultText()},
        {"token-file",
         QStringLiteral(
             "Arquivo com o token de acesso; com ele, toda conexão deve apresentar o token "
             "(em Open ou Authenticate) antes de qualquer outra chamada. O arquivo não pode ser "
             "legível pelo grupo nem por outros usuários (chmod 600), e cada token deve ter ao "
             "menos 32 caracteres (openssl rand -base64 32 gera um)."),
         "ARQUIVO"},
        {"http-listen",
         QStringLiteral(
             "Liga o porto HTTP em ENDEREÇO:PORTA (desligado por padrão; [::1]:PORTA para IPv6): "
             "/healthz, /readyz, /metrics e as assinaturas de calendário "
             "/calendario/OPERADOR.ics. Com --tls-cert, fala HTTPS com o mesmo certificado. "
             "Obedece aos mesmos limites do porto JSON-RPC."),
         "ENDERECO:PORTA"},
        {"http-public-url",
         QStringLiteral("Endereço pelo qual as pessoas alcançam o porto HTTP, como "
                        "https://calendario.example.com (padrão: feito de --http-listen); as URLs "
                        "das assinaturas começam com ele."),
         "URL"},
        {"create-schema",
         QStringLiteral("Cria as tabelas FERIOPER e OPERADOR quando não existem.")},
        {"demo-data",
         QStringLiteral(
             "Carrega operadores e dias não úteis de demonstração (implica --create-schema), só "
             "num banco em que todo operador e todo dia são os da demonstração (um banco vazio, "
             "ou já preenchido por ela); num banco com dados próprios o servidor recusa e não "
             "inicia.")},
    };
    // Each numeric option is declared with its default as text, so parser.value() in read() yields
    // a number even when the option was not given.
    for (const NumberOption& option : numberOptions()) {
        const QString value = QString::number(option.field(defaults));
        const QString stated = option.perMachine ? machineNote(defaults, shown) : value;
        options.append({QString::fromLatin1(option.name), option.help.arg(stated),
                        QString::fromLatin1(option.valueName), value});
    }
    // The shift by 20 turns bytes into the mebibytes that the "M" stands for.
    const QString budget =
        shown == Defaults::OfThisMachine
            ? QStringLiteral("; nesta máquina, %1M")
                  .arg(MemoryBudget::defaultLimit(defaults.limits.maxConnections) >> 20)
            : QString();
    // Declared without a default value: read() leaves maxMemoryBytes as ConnectionLimits
    // initialises it unless the option is set.
    options.append(
        {QString::fromLatin1(kMaxMemoryOption),
         QStringLiteral(
             "Memória que todas as conexões juntas podem ocupar com respostas pendentes, "
             "requisições ainda não executadas e lotes em andamento, em bytes ou com K, M ou G "
             "(padrão: 128K por conexão de --max-connections, no máximo 1/8 da memória da "
             "máquina e no mínimo 256M%1). Acima dela, o servidor para de ler das conexões que "
             "mais ocupam e, se isso não basta, encerra as maiores com o erro -32005.")
             .arg(budget),
         QStringLiteral("BYTES")});
    return options;
}

void ServerOptions::describe(QCommandLineParser& parser) {
    parser.addOptions(options());
}

// Needs a parser that describe() prepared and that has already parsed. It stops at the first value
// refused and returns that reason alone, so no half-filled options reach the caller.
std::variant<ServerOptions, QString> ServerOptions::read(const QCommandLineParser& parser) {
    ServerOptions options;
    const QString listen = parser.value("listen");
    // Tested first because setAddress() would refuse the name.
    if (listen == QLatin1String("localhost")) {
        options.listenAddress = QHostAddress(QHostAddress::LocalHost);
    } else if (!options.listenAddress.setAddress(listen)) {
        return QStringLiteral("Endereço inválido para --listen: %1.").arg(listen);
    }
    for (const NumberOption& option : numberOptions()) {
        const QString name = QString::fromLatin1(option.name);
        bool ok = false;
        const qint64 value = parser.value(name).toLongLong(&ok);
        if (!ok || value < option.minimum || value > option.maximum)
            return outOfRange(name, option.minimum, option.maximum);
        option.field(options) = value;
    }
    // Without the option httpAddress stays empty, which keeps the HTTP port off.
    if (parser.isSet("http-listen")) {
        if (std::optional<QString> reason = readHttpListen(parser.value("http-listen"), &options))
            return *reason;
    }
    // Trailing slashes are cut because the feed paths start with one of their own; joining them
    // would otherwise double it.
    options.httpPublicUrl = parser.value("http-public-url");
    while (options.httpPublicUrl.endsWith(u'/')) options.httpPublicUrl.chop(1);
    if (parser.isSet(QString::fromLatin1(kMaxMemoryOption))) {
        const std::optional<qint64> budget =
            byteSize(parser.value(QString::fromLatin1(kMaxMemoryOption)));
        // Refuses a malformed or overflowing size and one below 8M with the same message.
        if (!budget || *budget < kSmallestBudget)
            return QStringLiteral(
                "Valor inválido para --max-memory: informe bytes, ou um número com K, M ou G, "
                "de 8M para cima.");
        options.limits.maxMemoryBytes = *budget;
    }
    options.database = parser.value("database");
    // Must follow both the number loop and the database assignment. The loop has stored the
    // declared default, which is SQLite's; for a PostgreSQL URI on 8 processors this replaces 8
    // with 32. isSet() is asked because the value alone cannot tell a typed 8 from the default.
    if (!parser.isSet("threads")) options.threads = threadsWithoutOption(options.database);
    options.tokenFile = parser.value("token-file");
    options.demoData = parser.isSet("demo-data");
    // demoData is read just before, since it switches createSchema on by itself.
    options.createSchema = parser.isSet("create-schema") || options.demoData;
    return options;
}

}  // namespace kov::appserver
