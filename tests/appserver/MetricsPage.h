// The server's metrics page as prometheus_client's own parser reads it (scripts/
// metrics_samples.py, run by Debian's Python): an independent check that the page parses.
#pragma once

#include <QMap>
#include <QString>

#include "HttpClient.h"

namespace kov::appserver::test {

// Every sample of `page` as "name{a=x,b=y}" (labels in the parser's order) -> value. Fails the
// test when the page is not a 200 of the exposition format or the parser refuses it.
QMap<QString, double> metricSamples(const kov::test::HttpReply& page);

}  // namespace kov::appserver::test
