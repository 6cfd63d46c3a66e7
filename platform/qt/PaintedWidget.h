// A widget whose drawing is done by its binding, for controls no Qt widget renders (a calendar's
// month, a bevel).
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

class TPaintedWidget : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    explicit TPaintedWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetPainter(Painter painter) { painter_ = std::move(painter); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};
