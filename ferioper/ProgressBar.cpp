/*
 * Counts finished steps and redraws a single line, going back to its start with a carriage return.
 */
#include "ProgressBar.h"

#include <QTextStream>

namespace {

constexpr int kWidth = 30;

}  // namespace

TProgressBar::TProgressBar(QTextStream& err, qsizetype total, bool enabled)
    : err_(err), total_(total), enabled_(enabled && total > 1) {}

QString TProgressBar::Render(qsizetype done, qsizetype total, int width) {
    // Integer division rounds down: 7 of 20 at width 30 gives 210 / 20 = 10 marks. A total of zero
    // draws a full bar instead of dividing by zero.
    const qsizetype filled = total > 0 ? done * width / total : width;
    const QString digits = QString::number(total);
    return QStringLiteral("[%1%2] %3/%4")
        .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
        .arg(done, digits.size())
        .arg(digits);
}

void TProgressBar::Advance() {
    ++done_;
    if (!enabled_) return;
    err_ << '\r' << Render(done_, total_, kWidth) << Qt::flush;
}

void TProgressBar::Clear() {
    if (!enabled_ || done_ == 0) return;
    // The 4 covers the brackets, the space and the slash; both numbers take the digits of the
    // total. For 20 operators that is 30 + 4 + 4 = 38 blanks, so a change to Render's layout must
    // be matched here.
    err_ << '\r' << QString(kWidth + 4 + 2 * QString::number(total_).size(), QLatin1Char(' '))
         << '\r' << Qt::flush;
}
