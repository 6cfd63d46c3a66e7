// Dates as HTTP writes them (RFC 9110's IMF-fixdate): "Sun, 06 Nov 1994 08:49:37 GMT".
#pragma once

#include <QByteArray>
#include <QDateTime>

namespace kov::appserver::HttpDate {

QByteArray format(const QDateTime& moment);

}  // namespace kov::appserver::HttpDate
