// The one message box of the program, for the layer's messages and questions, the host's start-up
// errors and its About box alike: the host's name as the title, shown whole (the box is at least
// as wide as its title needs beside a window manager's buttons), an icon for the kind, the text,
// the buttons. Escape closes it without an answer whatever its buttons are (Qt's box closes only
// through an escape button of its own).
#pragma once

#include <QMessageBox>
#include <functional>

class TMessageBox : public QMessageBox {
    Q_OBJECT
public:
    TMessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent);

    // The width a window needs to show the title whole in its title bar.
    static int WidthForTitle(const QString& title);
    // Runs once the box has its final size, as it shows (to put it in its place).
    void SetOnShown(std::function<void(QWidget&)> onShown) { onShown_ = std::move(onShown); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(QWidget&)> onShown_;
};
