// A progress bar: range and position from the layer.
#pragma once

#include "ControlWidget.h"

class QProgressBar;
class TProgressBar;

class TProgressWidget : public TControlWidget {
public:
    TProgressWidget(TProgressBar& bar, QWidget* parent);

protected:
    void ApplyValue() override;
    void ApplyContent() override { ApplyValue(); }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    TProgressBar& bar_;
};
