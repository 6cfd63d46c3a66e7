// The host's windows keep their settings apart from the user's and from other test processes'.
#include "WidgetTestMain.h"

int main(int argc, char** argv) {
    TWidgetTestOptions options;
    options.privateHome = true;
    return RunWidgetTests(argc, argv, options);
}
