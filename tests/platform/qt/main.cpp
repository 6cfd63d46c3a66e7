// The view tests need a QApplication; listing the tests (at build time) needs none.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt/Translations.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says what it cannot do for every window; it tells nothing of the view.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    previousHandler = qInstallMessageHandler(DropPlatformNoise);
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Teste"));
    QtTranslations::Install();
    return RUN_ALL_TESTS();
}
