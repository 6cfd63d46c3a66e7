// The change-log readers on whatever the decoder accepts: the wire form survives a round trip,
// and the server's reader either refuses with a reason or gives one change per entry.
#include <QByteArrayView>

#include "FuzzCheck.h"
#include "rpc/ChangeLogReader.h"
#include "wire/MessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kov::appserver::ChangeLogReader;
    using kov::appserver::DayChange;
    using kov::wire::ChangeLog;
    const std::optional<QJsonValue> value =
        kov::wire::MessageCodec::decode(QByteArrayView(data, qsizetype(size)), nullptr);
    if (!value) return 0;
    QString reason;
    const std::optional<ChangeLog> log = ChangeLog::fromJson(*value, &reason);
    kov::fuzz::require(log.has_value() == reason.isEmpty(), "a refusal without a reason");
    if (!log) return 0;
    const std::optional<ChangeLog> again = ChangeLog::fromJson(log->toJson(), nullptr);
    kov::fuzz::require(again && again->toJson() == log->toJson(), "round trip");
    const auto read = ChangeLogReader::read(*log);
    if (const QString* refused = std::get_if<QString>(&read)) {
        kov::fuzz::require(!refused->isEmpty(), "a refusal without a reason");
    } else {
        kov::fuzz::require(std::get<QList<DayChange>>(read).size() == log->changes().size(),
                           "a change lost");
    }
    return 0;
}
