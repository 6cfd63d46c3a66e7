// Date parameters: {"date": n} passes a date by value, {"dateRef": n} by reference.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace kov::wire {

class DateParam {
public:
    enum class Passing { ByValue, ByReference };

    static QJsonObject toJson(double oleDate, Passing passing);
    // The number carried by an object of exactly that shape (one member, of the given passing);
    // null for anything else. Whether the number is a valid day is for the receiver to judge.
    static std::optional<double> fromJson(const QJsonValue& value, Passing passing);

private:
    static QString key(Passing passing) { return passing == Passing::ByValue ? "date" : "dateRef"; }
};

}  // namespace kov::wire
