// Where the tool writes: reports and the summary on stdout; warnings, errors and the progress bar
// on stderr.
#pragma once

#include <QTextStream>

struct TConsole {
    QTextStream& out;
    QTextStream& err;
    // Whether stderr is a terminal, where a progress bar can be drawn in place.
    bool errIsTerminal = false;
};
