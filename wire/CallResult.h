// The result of every remote method: a status, a packet for the reading methods, and the final
// values of by-reference parameters.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

#include "DataPacket.h"

namespace kov::wire {

class CallResult {
public:
    static CallResult success() { return CallResult(true, {}); }
    static CallResult success(DataPacket packet);
    static CallResult failure(QString message) { return CallResult(false, std::move(message)); }

    bool ok() const { return m_ok; }
    // Empty on success; on failure the Portuguese text for the user.
    const QString& message() const { return m_message; }
    const std::optional<DataPacket>& packet() const { return m_packet; }
    // Keyed by the 0-based index of the parameter.
    const QMap<int, QJsonValue>& refs() const { return m_refs; }
    void setRef(int index, const QJsonValue& value) { m_refs.insert(index, value); }

    // {"status": {"ok": true} | {"ok": false, "message": text}, "packet"?: {...}, "refs"?: {...}}
    QJsonObject toJson() const;
    static std::optional<CallResult> fromJson(const QJsonValue& value, QString* error);

private:
    CallResult(bool ok, QString message) : m_ok(ok), m_message(std::move(message)) {}

    bool m_ok;
    QString m_message;
    std::optional<DataPacket> m_packet;
    QMap<int, QJsonValue> m_refs;
};

}  // namespace kov::wire
