// The host's windows need an application with widgets, Qt's texts in Portuguese as the host
// loads them, and settings kept apart from the user's and from every other test process's (a
// home folder of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "qt/Translations.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says what it cannot do for every window; it tells nothing of the host.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    previousHandler = qInstallMessageHandler(DropPlatformNoise);
    const QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QtTranslations::Install();
    return RUN_ALL_TESTS();
}
