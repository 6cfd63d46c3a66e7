#include "ProgressWidget.h"

#include <QProgressBar>

#include "controls/ProgressBar.h"

TProgressWidget::TProgressWidget(TProgressBar& bar, QWidget* parent)
    : TControlWidget(bar, new QProgressBar(parent)), bar_(bar) {
    static_cast<QProgressBar*>(Widget())->setTextVisible(false);
}

void TProgressWidget::ApplyValue() {
    auto* widget = static_cast<QProgressBar*>(Widget());
    // A range with Max below Min holds every position at Min: an empty bar.
    widget->setRange(bar_.Min(), qMax(bar_.Min(), bar_.Max()));
    widget->setValue(bar_.Position());
}
