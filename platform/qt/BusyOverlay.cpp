/*
 * Keeps a stack of running kinds and shows a panel for the innermost one. Push, Pop and
 * SetConnecting change that state and leave the display to Update, which hides the panel once the
 * stack is empty and otherwise sets the text, places the panel and paints it at once. An event
 * filter on the covered window keeps the panel centred.
 */
#include "BusyOverlay.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

#include "BusyBar.h"
#include "services/Showavi.h"

TBusyOverlay::TBusyOverlay(QWidget& over) : QWidget(&over), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("busyOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    auto* bar = new TBusyBar(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label_);
    column->addWidget(bar);
    label_->setAlignment(Qt::AlignCenter);
    // A child widget gets no event when its parent is resized, so the panel watches the parent's.
    over.installEventFilter(this);
    hide();
}

QString TBusyOverlay::TextOfKind(int kind) {
    switch (kind) {
        case 0:
            return QStringLiteral("Conectando...");
        case 1:
            return QStringLiteral("Enviando alterações...");
        case 6:
            return QStringLiteral("Buscando dados...");
        default:
            return QStringLiteral("Aguarde...");
    }
}

QString TBusyOverlay::Text() const {
    if (kinds_.empty()) return QString();
    return TextOfKind(connecting_ ? static_cast<int>(TShowAvi::Connecting) : kinds_.back());
}

void TBusyOverlay::SetConnecting(bool connecting) {
    if (connecting_ == connecting) return;
    connecting_ = connecting;
    // With nothing running the flag is only remembered; the next Push shows it.
    if (!kinds_.empty()) Update();
}

void TBusyOverlay::Push(int kind) {
    kinds_.push_back(kind);
    Update();
}

void TBusyOverlay::Pop() {
    if (kinds_.empty()) return;
    kinds_.pop_back();
    Update();
}

void TBusyOverlay::Update() {
    if (kinds_.empty()) {
        hide();
        return;
    }
    // The text goes in before Place, whose size hint depends on it.
    label_->setText(Text());
    Place();
    show();
    raise();
    // The call that follows blocks: paint now rather than when the loop next runs.
    repaint();
}

// A panel in the middle of the window it covers.
void TBusyOverlay::Place() {
    const QWidget* over = parentWidget();
    const QSize size = sizeHint().expandedTo(QSize(220, 0));
    // In an 800 by 600 window the centre is (399, 299), so a 220 by 60 panel starts at (289, 269).
    setGeometry(QRect(over->rect().center() - QPoint(size.width() / 2, size.height() / 2), size));
}

bool TBusyOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !kinds_.empty()) Place();
    return false;
}
