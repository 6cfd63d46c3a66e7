// The busy animation's running bar: a block that sweeps to and fro along a track, moved by a
// timer of its own while the bar is shown, so that it keeps moving (in the local loop that a
// blocking call waits in) whatever the style draws for a busy progress bar.
#pragma once

#include <QTimer>
#include <QWidget>

class TBusyBar : public QWidget {
    Q_OBJECT
public:
    explicit TBusyBar(QWidget* parent);
    QSize sizeHint() const override { return QSize(200, 14); }
    int Phase() const { return phase_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int phase_ = 0;
};
