// A progress bar: Position within [Min, Max]; a position above Max is held at Max, one below
// Min at Min. Not a tab stop.
#pragma once

#include "core/WinControl.h"

class TProgressBar : public TWinControl {
    KOV_CLASS(TProgressBar)
public:
    explicit TProgressBar(TComponent* owner);
    // A bar has no text of its own.
    QString OwnName() const override { return QString(); }

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    // While Max is below Min, every position is held at Min.
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    // The amount StepIt moves by.
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v);

    void StepBy(int delta) { SetPosition(position_ + delta); }
    void StepIt() { StepBy(step_); }

protected:
    // The resource's Max, Min and Position arrive in that order; the range is checked once all
    // three are known.
    void Loaded() override;

private:
    int Clamped(int v) const { return qBound(min_, v, qMax(min_, max_)); }
    void Reclamp();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
    bool smooth_ = false;
};
