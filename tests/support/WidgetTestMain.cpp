/*
 * Wraps a gtest run in a widget application, in an order that matters: gtest takes its flags
 * first, the message filter and the private home come before the application, and the translations
 * are installed once it exists.
 */
#include "WidgetTestMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "qt/Translations.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says what it cannot do for every window; it tells nothing of the code
// under test.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int RunWidgetTests(int argc, char** argv, const TWidgetTestOptions& options) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    previousHandler = qInstallMessageHandler(DropPlatformNoise);
    // Declared before the application, so it is destroyed after it: the home folder is still there
    // while the application shuts down.
    std::optional<QTemporaryDir> home;
    if (options.privateHome) {
        home.emplace();
        qputenv("HOME", home->path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    QApplication app(argc, argv);
    if (!options.displayName.isEmpty())
        QGuiApplication::setApplicationDisplayName(options.displayName);
    QtTranslations::Install();
    return RUN_ALL_TESTS();
}
