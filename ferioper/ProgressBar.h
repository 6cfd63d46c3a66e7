// The progress of a command over many operators, drawn in place on a terminal's stderr.
#pragma once

#include <QString>

class QTextStream;

class TProgressBar {
public:
    // Draws nothing unless enabled (a terminal, and more than one operator).
    TProgressBar(QTextStream& err, qsizetype total, bool enabled);
    void Advance();
    // Clears the bar's line so that messages after it start on a clean line.
    void Clear();

    // "[#######.............]  7/20", the bar `width` characters wide.
    static QString Render(qsizetype done, qsizetype total, int width);

private:
    QTextStream& err_;
    qsizetype total_;
    qsizetype done_ = 0;
    bool enabled_;
};
