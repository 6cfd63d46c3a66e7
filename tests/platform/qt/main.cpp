/*
 * Runs the widget tests with "Teste" as the display name.
 */
#include "WidgetTestMain.h"

int main(int argc, char** argv) {
    TWidgetTestOptions options;
    options.displayName = QStringLiteral("Teste");
    return RunWidgetTests(argc, argv, options);
}
