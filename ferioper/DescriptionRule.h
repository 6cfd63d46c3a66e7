// The stored description's limit, counted as the server counts it: Unicode code points.
#pragma once

#include <QString>

namespace DescriptionRule {

bool Fits(const QString& description);
// "a descrição tem N caracteres; o máximo é 40."
QString TooLong(const QString& description);

}  // namespace DescriptionRule
