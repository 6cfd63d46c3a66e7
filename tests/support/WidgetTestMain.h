// The main of a test executable that shows widgets on the offscreen platform: an application
// with widgets and Qt's texts in Portuguese as the host loads them; listing the tests (at build
// time) needs none.
#pragma once

#include <QString>

struct TWidgetTestOptions {
    // Settings kept apart from the user's and from every other test process's: a home folder of
    // its own for the whole run.
    bool privateHome = false;
    // The application's display name (window titles); empty keeps Qt's.
    QString displayName;
};

int RunWidgetTests(int argc, char** argv, const TWidgetTestOptions& options);
