/*
 * Stateless helpers that forms use to report errors, to test and pad texts, and to unpack server
 * results. Failures leave by exception: EAbort once MensErro has shown its text, ERemoteError when
 * the server refused the call or its result has the wrong shape. Callers therefore go on only with
 * usable data, unless they pass false to turn the exception off.
 */
#include "Consiste.h"

#include <QDebug>
#include <array>

#include "core/Application.h"
#include "core/Exceptions.h"
#include "core/UserServices.h"
#include "core/WinControl.h"

namespace Consiste {

namespace {

// Indexed by QDate::dayOfWeek() - 1 (Monday first).
const std::array<QString, 7> kWeekdays{
    QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
    QStringLiteral("Quinta"),  QStringLiteral("Sexta"), QStringLiteral("Sábado"),
    QStringLiteral("Domingo"),
};

[[noreturn]] void ThrowMalformedResult(const QString& what) {
    throw ERemoteError(QStringLiteral("Resposta inválida do servidor: %1.").arg(what));
}

}  // namespace

void MensErro(const QString& text, bool abortAction) {
    if (TUserServices* services = Application().Services())
        services->ShowMessage(TMsgKind::Error, text);
    else
        qWarning().noquote() << text;
    if (abortAction) throw EAbort();
}

bool EmptyString(const QString& text) {
    return text.trimmed().isEmpty();
}

QString Ajusta(const QString& text, int width) {
    const QString code = text.trimmed();
    if (code.isEmpty()) return code;
    // With width 4, " 12 " becomes "0012", while "12345" comes back whole because the last
    // argument turns truncation off.
    return code.rightJustified(width, QLatin1Char('0'), false);
}

QString NomeSemana(TDateTime date) {
    if (date == 0) return QString();
    // For a valid date dayOfWeek() runs from 1 to 7, so a Sunday reads entry 6, the last one.
    return kWeekdays[QDateFromDateTime(date).dayOfWeek() - 1];
}

void SetChildEnabled(TWinControl* container, bool enabled) {
    Q_ASSERT_X(container, "SetChildEnabled", "no container given");
    // Where asserts are compiled out, a null container makes the call do nothing.
    if (!container) return;
    for (TControl* child : container->Controls()) child->SetEnabled(enabled);
}

QJsonObject CheckResultServ(const QJsonValue& result, bool raiseOnFailure, int) {
    if (!result.isObject()) ThrowMalformedResult(QStringLiteral("o resultado não é um objeto"));
    const QJsonObject object = result.toObject();
    const QJsonValue status = object.value(QStringLiteral("status"));
    // The shape is tested before the value is read because Qt's JSON getters fall back to
    // defaults: a missing "ok" would read as false and pass for a refusal by the server.
    if (!status.isObject() || !status[QStringLiteral("ok")].isBool())
        ThrowMalformedResult(QStringLiteral("situação ausente"));
    if (!status[QStringLiteral("ok")].toBool()) {
        // This empty object looks the same as a success without a packet, so a caller that passes
        // false cannot tell the two apart.
        if (!raiseOnFailure) return QJsonObject();
        const QString message = status[QStringLiteral("message")].toString();
        throw ERemoteError(message.isEmpty() ? QStringLiteral("O servidor recusou a operação.")
                                             : message);
    }
    const QJsonValue packet = object.value(QStringLiteral("packet"));
    // A missing packet and an explicit null both mean no data; another type, such as an array, is
    // refused as malformed.
    if (packet.isUndefined() || packet.isNull()) return QJsonObject();
    if (!packet.isObject()) ThrowMalformedResult(QStringLiteral("pacote de dados inválido"));
    return packet.toObject();
}

}  // namespace Consiste
