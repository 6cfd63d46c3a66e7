// assinatura criar|revogar|listar CODIGO: the operator's calendar subscriptions, which let a
// calendar program read the operator's days from the server's HTTP port. The address made by
// "criar" carries the token and is shown this once: the server keeps only the token's hash.
#include <QJsonArray>
#include <QJsonObject>

#include "CommandArguments.h"
#include "Commands.h"
#include "OperatorCode.h"
#include "RemoteCalendar.h"
#include "ToolContext.h"

namespace Commands {

namespace {

// webcal:// is how a link asks the system's calendar program to subscribe; that program then
// fetches the same address over HTTP or HTTPS.
QString WebcalForm(const QString& url) {
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    return QStringLiteral("webcal") + url.mid(scheme);
}

int Create(const QString& code, TToolContext& context) {
    const QJsonObject made = context.Calendar().CreateSubscription(code);
    const QString url = made.value(QStringLiteral("url")).toString();
    QTextStream& out = context.Console().out;
    out << QStringLiteral("Assinatura %1 criada para o operador %2.\n")
               .arg(made.value(QStringLiteral("id")).toString(), code);
    // An empty url means the server could not give a full address, so its path is printed for the
    // user to append once the HTTP port is on.
    if (url.isEmpty()) {
        out << QStringLiteral(
                   "O servidor está sem o porto HTTP (--http-listen); quando ligado, o endereço "
                   "é o dele seguido de:\n  %1\n")
                   .arg(made.value(QStringLiteral("path")).toString());
    } else {
        out << QStringLiteral(
                   "Endereço (guarde-o agora: ele não será mostrado de novo):\n"
                   "  %1\n  %2\n")
                   .arg(url, WebcalForm(url));
    }
    return 0;
}

int Revoke(const QString& code, const QString& id, TToolContext& context) {
    const qint64 revoked = context.Calendar().RevokeSubscriptions(code, id);
    context.Console().out
        << QStringLiteral("%1 assinatura(s) revogada(s) do operador %2.\n").arg(revoked).arg(code);
    // With an id, revoking nothing is a failure, since the subscription named was not there to
    // revoke: exit code 1. Without an id the request covers whatever exists, so a count of 0 still
    // exits with 0.
    return id.isEmpty() || revoked > 0 ? 0 : 1;
}

int List(const QString& code, TToolContext& context) {
    const QJsonArray tokens = context.Calendar().Subscriptions(code);
    QTextStream& out = context.Console().out;
    if (tokens.isEmpty()) {
        out << QStringLiteral("O operador %1 não tem assinaturas.\n").arg(code);
        return 0;
    }
    // Negative widths align to the left. The rows below repeat 6, 24 and 12, and both places must
    // change together; a longer value is not cut but pushes the rest of its line to the right.
    out << QStringLiteral("%1  %2  %3  %4\n")
               .arg(QStringLiteral("ID"), -6)
               .arg(QStringLiteral("CRIADA (UTC)"), -24)
               .arg(QStringLiteral("POR"), -12)
               .arg(QStringLiteral("REVOGADA (UTC)"));
    for (const QJsonValue& token : tokens) {
        const QJsonObject row = token.toObject();
        const QJsonValue revoked = row.value(QStringLiteral("revoked"));
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(row.value(QStringLiteral("id")).toString(), -6)
                   .arg(row.value(QStringLiteral("created")).toString(), -24)
                   .arg(row.value(QStringLiteral("by")).toString(), -12)
                   .arg(revoked.isNull() ? QStringLiteral("ativa") : revoked.toString());
    }
    return 0;
}

}  // namespace

// Needs at least two positional arguments, as at() does not tolerate a missing one; value(2) gives
// an empty id when the third is absent. The code is validated before the action, so a bad code is
// reported first.
int Subscription(const TCommandArguments& args, TToolContext& context) {
    const QString action = args.Positional().at(0);
    const QString code = OperatorCode::Stored(args.Command(), args.Positional().at(1));
    const QString id = args.Positional().value(2);
    // Handled before the id check because this action alone accepts an id; for the others an extra
    // argument is refused rather than ignored.
    if (action == QLatin1String("revogar")) return Revoke(code, id, context);
    if (!id.isEmpty())
        throw EUsage(QStringLiteral("assinatura %1: informe só o código do operador.").arg(action));
    if (action == QLatin1String("criar")) return Create(code, context);
    if (action == QLatin1String("listar")) return List(code, context);
    throw EUsage(
        QStringLiteral("assinatura: ação desconhecida \"%1\"; use criar, revogar ou listar.")
            .arg(action));
}

}  // namespace Commands
