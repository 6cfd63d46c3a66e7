// The tag says how the caller passed the date; a by-reference date comes back in "refs".
#include "DateParam.h"

namespace kov::wire {

QJsonObject DateParam::toJson(double oleDate, Passing passing) {
    return QJsonObject{{key(passing), oleDate}};
}

std::optional<double> DateParam::fromJson(const QJsonValue& value, Passing passing) {
    const QJsonObject object = value.toObject();
    const QJsonValue number = object.value(key(passing));
    if (object.size() != 1 || !number.isDouble()) return std::nullopt;
    return number.toDouble();
}

}  // namespace kov::wire
