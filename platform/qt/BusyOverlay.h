// The busy animation: a small panel with the kind's text and a sweeping bar, over the host's main
// window. Starts and stops nest; the innermost kind shows, and the panel goes with the last stop.
#pragma once

#include <QWidget>
#include <vector>

class QLabel;

class TBusyOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TBusyOverlay(QWidget& over);

    void Push(int kind);
    // Harmless with nothing running.
    void Pop();
    int Depth() const { return int(kinds_.size()); }
    // While set, the running kind shows the connecting text; the kinds stay as they are.
    void SetConnecting(bool connecting);
    // The text shown now, empty when nothing runs.
    QString Text() const;
    // "Conectando...", "Enviando alterações...", "Buscando dados..." and a generic text.
    static QString TextOfKind(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Update();

    QLabel* label_;
    std::vector<int> kinds_;
    bool connecting_ = false;
};
