// "refs" keys are decimal parameter indexes as JSON object keys.
#include "CallResult.h"

namespace kov::wire {

// The engaged packet is what separates this from the plain success(): even a packet with no rows
// makes toJson write "packet".
CallResult CallResult::success(DataPacket packet) {
    CallResult result(true, {});
    result.m_packet = std::move(packet);
    return result;
}

QJsonObject CallResult::toJson() const {
    QJsonObject status{{"ok", m_ok}};
    if (!m_ok) status.insert("message", m_message);
    QJsonObject object{{"status", status}};
    if (m_packet) object.insert("packet", m_packet->toJson());
    // The key is left out when there are no refs; fromJson reads its absence as an empty map, so
    // the round trip holds.
    if (!m_refs.isEmpty()) {
        QJsonObject refs;
        for (auto it = m_refs.cbegin(); it != m_refs.cend(); ++it)
            refs.insert(QString::number(it.key()), it.value());
        object.insert("refs", refs);
    }
    return object;
}

std::optional<CallResult> CallResult::fromJson(const QJsonValue& value, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return std::nullopt;
    };
    const QJsonObject object = value.toObject();
    const QJsonObject status = object.value("status").toObject();
    // toObject() turns any non-object into an empty one, so a reply that is an array or a scalar
    // also ends here.
    if (!status.value("ok").isBool())
        return fail(QStringLiteral("Resposta do servidor sem \"status\"."));
    CallResult result(status.value("ok").toBool(), status.value("message").toString());
    if (object.contains("packet")) {
        // DataPacket::fromJson has already put its own reason in `error`, hence the bare return
        // below instead of fail().
        std::optional<DataPacket> packet = DataPacket::fromJson(object.value("packet"), error);
        if (!packet) return std::nullopt;
        result.m_packet = std::move(packet);
    }
    const QJsonObject refs = object.value("refs").toObject();
    for (auto it = refs.constBegin(); it != refs.constEnd(); ++it) {
        bool isIndex = false;
        const int index = it.key().toInt(&isIndex);
        // The sign needs its own test because toInt() parses "-1" without complaint; "abc" fails
        // through isIndex.
        if (!isIndex || index < 0)
            return fail(QStringLiteral("Resposta do servidor com \"refs\" inválido."));
        result.m_refs.insert(index, it.value());
    }
    return result;
}

}  // namespace kov::wire
