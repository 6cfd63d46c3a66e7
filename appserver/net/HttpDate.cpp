#include "net/HttpDate.h"

#include <QLocale>

namespace kov::appserver::HttpDate {

// English names whatever the process's locale.
QByteArray format(const QDateTime& moment) {
    return QLocale::c()
        .toString(moment.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

}  // namespace kov::appserver::HttpDate
