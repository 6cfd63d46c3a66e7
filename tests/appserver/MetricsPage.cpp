/*
 * Turns a metrics page into a map by handing its body to a Python script and flattening the
 * samples it returns as JSON. The checks do not stop the function, so a bad page fails the test
 * and still yields a map.
 */
#include "MetricsPage.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QStringList>

#include "PythonCheck.h"

namespace kov::appserver::test {

QMap<QString, double> metricSamples(const kov::test::HttpReply& page) {
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.header("Content-Type").startsWith("text/plain; version=0.0.4"));
    QString error;
    const QJsonObject parsed = runPythonCheck("metrics_samples.py", page.body, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << page.body.toStdString();
    QMap<QString, double> values;
    // A sample is [name, labels, value]: ["x", {"a": "1"}, 2] becomes "x{a=1}" -> 2, and without
    // labels the key is "x{}".
    for (const QJsonValue& sample : parsed.value("samples").toArray()) {
        const QJsonArray row = sample.toArray();
        const QJsonObject labels = row.at(1).toObject();
        QStringList pairs;
        for (auto it = labels.begin(); it != labels.end(); ++it)
            pairs << it.key() + '=' + it.value().toString();
        values.insert(row.at(0).toString() + '{' + pairs.join(',') + '}', row.at(2).toDouble());
    }
    return values;
}

}  // namespace kov::appserver::test
