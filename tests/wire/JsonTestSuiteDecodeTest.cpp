// Every parsing case of JSONTestSuite through the message decoder, the outcome read from the
// file's name; the failure lists each document taken wrongly.
#include <gtest/gtest.h>

#include <QStringList>

#include "JsonTestSuite.h"
#include "wire/MessageCodec.h"

namespace kov::appserver::test {
namespace {

TEST(JsonTestSuiteDecodeTest, EveryDocumentIsTakenAsItsNameSays) {
    const QList<SuiteDocument> suite = jsonTestSuite();
    ASSERT_FALSE(suite.isEmpty()) << "JSONTestSuite not found in "
                                  << jsonTestSuiteFolder().toStdString()
                                  << " (the shared test data sits beside the source tree)";
    QStringList wrong;
    for (const SuiteDocument& document : suite) {
        QString error;
        const bool parsed = wire::MessageCodec::decode(document.bytes, &error).has_value();
        if (parsed != document.mustParse) wrong.append(document.name);
        if (!parsed && error.isEmpty())
            wrong.append(document.name + QStringLiteral(" (no reason)"));
    }
    EXPECT_TRUE(wrong.isEmpty()) << "taken wrongly: " << wrong.join(u' ').toStdString();
}

}  // namespace
}  // namespace kov::appserver::test
