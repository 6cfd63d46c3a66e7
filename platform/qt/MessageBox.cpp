#include "MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Room a title bar keeps beside its title: the window's icon and its three buttons, and margins,
// at the title font's height.
constexpr int kTitleBarButtons = 4;
constexpr int kTitleMargins = 48;

}  // namespace

TMessageBox::TMessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
    : QMessageBox(icon, title, text, NoButton, parent) {
    setTextFormat(Qt::PlainText);
}

int TMessageBox::WidthForTitle(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarButtons * metrics.height() * 3 / 2 +
           kTitleMargins;
}

void TMessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel))
        reject();
    else
        QMessageBox::keyPressEvent(event);
}

// Qt sizes the box to its contents as it shows it; the text's label is given the room the title
// needs first, beyond what the icon and the margins take.
void TMessageBox::showEvent(QShowEvent* event) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const int others = qMax(0, sizeHint().width() - label->sizeHint().width());
        label->setMinimumWidth(qMax(label->minimumWidth(), WidthForTitle(windowTitle()) - others));
    }
    QMessageBox::showEvent(event);
    if (onShown_) onShown_(*this);
}
