// What the server accepts as an operator code, a day and a description, with the Portuguese
// message for each refusal.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kov::appserver {

class InputRules {
public:
    // Exactly twelve ASCII digits, as the client pads codes.
    static std::optional<QString> checkOperatorCode(const QString& code);
    // A whole day (no time part) within the OLE date range.
    static std::optional<QDate> day(double oleDate);
    static QString invalidDayMessage();
    // At most forty characters, counted as Unicode code points, the way PostgreSQL's
    // varchar(40) counts them: forty accented letters are fine. No U+0000, which JSON can carry
    // (as \u0000) but PostgreSQL text cannot store and C strings cut short.
    static std::optional<QString> checkDescription(const QString& description);
};

}  // namespace kov::appserver
