/*
 * Turns a failed statement's native error code into a Portuguese message for the user. The code is
 * first reduced to a kind common to both engines, by sqliteKind() from a numeric result code or by
 * postgresKind() from an SQLSTATE, and text() then gives that kind's message. The engine's own
 * words are passed on only for a rule that the database itself raises, such as a trigger's; a code
 * that fits no kind is shown as it is. Nothing here keeps state between calls, and
 * Database::failure() answers lost connections and busy files before it comes here.
 */
#include "storage/DatabaseErrorText.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace kov::appserver {

namespace {

// Coarser than either engine's codes, so that both share one set of messages. Not every kind comes
// from both: CannotOpen is reached only from SQLite codes and Conflict only from PostgreSQL ones.
enum class Kind {
    DiskFull,
    DiskError,
    ReadOnly,
    CannotOpen,
    Damaged,
    NoPermission,
    NoResources,
    Duplicate,
    MissingValue,
    BrokenRule,
    BadValue,
    Structure,
    Conflict,
    Interrupted,
    DatabaseRule,  // the database's own rule (trigger): its text is the message
    Other,
};

// `ruleText` is used for DatabaseRule alone; for the other kinds the engine's wording, which may
// name tables or columns, stays out of the message.
QString text(Kind kind, const QByteArray& nativeCode, const QString& ruleText) {
    switch (kind) {
        case Kind::DiskFull:
            return QStringLiteral(
                "Disco cheio no servidor de dados: não houve espaço para gravar, e nada foi "
                "gravado. Libere espaço no disco do banco de dados e tente novamente.");
        case Kind::DiskError:
            return QStringLiteral(
                "Erro de disco no servidor de dados: o banco de dados não pôde ser lido ou "
                "gravado, e nada foi gravado. Avise o administrador.");
        case Kind::ReadOnly:
            return QStringLiteral(
                "O banco de dados está só para leitura no servidor de dados, e nada foi gravado. "
                "Avise o administrador.");
        case Kind::CannotOpen:
            return QStringLiteral(
                "O servidor de dados não conseguiu abrir o arquivo do banco de dados. Avise o "
                "administrador.");
        case Kind::Damaged:
            return QStringLiteral(
                "O banco de dados está danificado no servidor de dados, e nada foi gravado. Avise "
                "o administrador: a última cópia de segurança pode ser restaurada.");
        case Kind::NoPermission:
            return QStringLiteral(
                "O servidor de aplicação não tem permissão para usar o banco de dados. Avise o "
                "administrador.");
        case Kind::NoResources:
            return QStringLiteral(
                "Faltou memória ou outro recurso no servidor de dados, e nada foi gravado. Tente "
                "novamente em alguns instantes.");
        case Kind::Duplicate:
            return QStringLiteral(
                "O banco de dados recusou a gravação: já existe um registro com a mesma chave. "
                "Nada foi gravado.");
        case Kind::MissingValue:
            return QStringLiteral(
                "O banco de dados recusou a gravação: falta um valor obrigatório. Nada foi "
                "gravado.");
        case Kind::BrokenRule:
            return QStringLiteral(
                "O banco de dados recusou a gravação: um valor não atende a uma regra do banco. "
                "Nada foi gravado.");
        case Kind::BadValue:
            return QStringLiteral(
                "O banco de dados recusou um valor: um texto longo demais, uma data ou um "
                "caractere que ele não aceita. Nada foi gravado.");
        case Kind::Structure:
            return QStringLiteral(
                "Erro no banco de dados: a estrutura do banco não é a que o servidor de aplicação "
                "espera (falta uma tabela ou uma coluna). Avise o administrador.");
        case Kind::Conflict:
            return QStringLiteral(
                "Conflito com outra gravação feita ao mesmo tempo no banco de dados: nada foi "
                "gravado. Tente novamente.");
        case Kind::Interrupted:
            return QStringLiteral(
                "A operação no banco de dados foi interrompida, e nada foi gravado. Tente "
                "novamente.");
        case Kind::DatabaseRule:
            // A rule raised without a text would leave nothing after the colon, so it gets the
            // message with the code instead.
            if (!ruleText.isEmpty())
                return QStringLiteral("Erro no banco de dados: %1").arg(ruleText);
            break;
        case Kind::Other:
            break;
    }
    // Reached by the cases that break. SQLSTATE 0A000, for example, is in neither table of
    // postgresKind() and gives "(código 0A000)". This text does not say that nothing was saved,
    // since the cause is unknown here.
    return QStringLiteral("Erro no banco de dados (código %1). Avise o administrador.")
        .arg(QString::fromLatin1(nativeCode));
}

// Takes SQLite's extended result code, which carries the primary code in its low byte. The
// constraint codes that have a message of their own must be compared whole and first, because the
// mask below makes them all SQLITE_CONSTRAINT.
Kind sqliteKind(int code) {
    switch (code) {
        case SQLITE_CONSTRAINT_TRIGGER:
            // RAISE() in a trigger ends in this code, and the error's text is then the message
            // written in the trigger.
            return Kind::DatabaseRule;
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return Kind::Duplicate;
        case SQLITE_CONSTRAINT_NOTNULL:
            return Kind::MissingValue;
    }
    // A failed CHECK is 275, and 275 & 0xff = 19, SQLITE_CONSTRAINT, so it becomes BrokenRule; a
    // failed disk write is 778, and 778 & 0xff = 10, SQLITE_IOERR. A plain primary code passes the
    // mask unchanged.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return Kind::DiskFull;
        case SQLITE_IOERR:
            return Kind::DiskError;
        case SQLITE_READONLY:
            return Kind::ReadOnly;
        case SQLITE_CANTOPEN:
            return Kind::CannotOpen;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Kind::Damaged;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Kind::NoPermission;
        case SQLITE_NOMEM:
            return Kind::NoResources;
        case SQLITE_CONSTRAINT:
            return Kind::BrokenRule;
        case SQLITE_TOOBIG:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return Kind::BadValue;
        // A statement the schema cannot run: a table or column missing or renamed.
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
            return Kind::Structure;
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return Kind::Interrupted;
    }
    return Kind::Other;
}

// By SQLSTATE: the exact codes first, then the classes (the first two characters).
Kind postgresKind(const QByteArray& state) {
    // These codes must be tried before their classes, which would give a vaguer or wrong kind:
    // 23505 would become BrokenRule through "23", 53100 NoResources through "53", and 42501
    // Structure through "42".
    static const std::pair<const char*, Kind> exact[] = {
        {"P0001", Kind::DatabaseRule},  // RAISE EXCEPTION of a trigger or function
        {"53100", Kind::DiskFull},     {"23505", Kind::Duplicate},    {"23502", Kind::MissingValue},
        {"25006", Kind::ReadOnly},     {"42501", Kind::NoPermission}, {"58030", Kind::DiskError},
        {"XX001", Kind::Damaged},      {"XX002", Kind::Damaged},      {"57014", Kind::Interrupted},
    };
    for (const auto& [code, kind] : exact)
        if (state == code) return kind;
    static const std::pair<const char*, Kind> classes[] = {
        {"23", Kind::BrokenRule}, {"22", Kind::BadValue},    {"42", Kind::Structure},
        {"40", Kind::Conflict},   {"53", Kind::NoResources}, {"28", Kind::NoPermission},
    };
    // 23503, a broken foreign key, is not listed above and becomes BrokenRule through "23"; 40001,
    // a serialization failure, becomes Conflict through "40". The prefixes all have two characters
    // and differ, so their order does not matter.
    for (const auto& [prefix, kind] : classes)
        if (state.startsWith(prefix)) return kind;
    return Kind::Other;
}

// The first line of the engine's message, without PostgreSQL's severity word.
QString firstLine(const QString& engineText) {
    static const QRegularExpression severity(QStringLiteral("^(ERROR|ERRO|FATAL):\\s*"));
    // Trimming comes first so that the anchored pattern meets the severity word at the very start.
    // "ERROR:  Limite excedido" with a CONTEXT line below it gives "Limite excedido"; ERRO is the
    // word of a server with Portuguese messages.
    return engineText.section(u'\n', 0, 0).trimmed().remove(severity);
}

}  // namespace

QString DatabaseErrorText::forUser(Backend backend, const SqlError& error) {
    // SQLite's code arrives as decimal text. One that is not a number becomes 0, which no case
    // matches, so the result is Other.
    const Kind kind = backend == Backend::Sqlite ? sqliteKind(error.nativeCode.toInt())
                                                 : postgresKind(error.nativeCode);
    // The first line is cut out for every kind, but text() uses it only for DatabaseRule.
    return text(kind, error.nativeCode, firstLine(error.text));
}

}  // namespace kov::appserver
