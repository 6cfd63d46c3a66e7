/*
 * Animates the block from a single counter: the timer advances phase_ and requests a repaint, and
 * paintEvent derives the block's position from it. The timer runs only while the bar is shown;
 * hiding keeps phase_, so the sweep resumes where it stopped.
 */
#include "BusyBar.h"

#include <QPainter>

namespace {

constexpr int kFrameMs = 40;
// Frames for one way along the track.
constexpr int kSweep = 40;

}  // namespace

TBusyBar::TBusyBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("busyBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % (2 * kSweep);
        update();
    });
}

void TBusyBar::showEvent(QShowEvent*) {
    timer_.start(kFrameMs);
}

void TBusyBar::hideEvent(QHideEvent*) {
    timer_.stop();
}

void TBusyBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect track = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(track);
    const int block = qMax(12, track.width() / 4);
    const int travel = track.width() - block;
    // Phases 0 to 79 rise to step 40 and fall back, so phase 50 gives 30; with 150 pixels of
    // travel the block then stands at 112.
    const int step = phase_ < kSweep ? phase_ : 2 * kSweep - phase_;
    const QRect moving(track.left() + travel * step / kSweep, track.top(), block, track.height());
    painter.fillRect(moving.adjusted(1, 1, 0, 0), palette().color(QPalette::Highlight));
}
