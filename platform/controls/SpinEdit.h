// An edit for a whole number with spin buttons. The value is read from the text: an empty text
// or one that is not a whole number reads as MinValue, any whole number as itself (typed text is
// not held to the range). SetValue and the spin buttons clamp into [MinValue, MaxValue]; equal
// bounds mean no range, as in VCL. Typing accepts digits only (the control's own filter, after
// OnKeyPress); Up and Down spin.
#pragma once

#include <optional>

#include "Edit.h"

class TSpinEdit : public TEdit {
    KOV_CLASS(TSpinEdit)
public:
    explicit TSpinEdit(TComponent* owner);

    int MinValue() const { return minValue_; }
    void SetMinValue(int v) { minValue_ = v; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v) { maxValue_ = v; }
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }

    int Value() const;
    // Writes the clamped value as the text; OnChange runs when the text changes.
    void SetValue(int value);

    // The spin buttons: one Increment up or down from Value(), clamped.
    void SpinUp() { SetValue(Value() + increment_); }
    void SpinDown() { SetValue(Value() - increment_); }

    void HandleKey(Word key, TShiftState shift) override;

protected:
    bool AcceptsChar(QChar ch) const override;
    // A Value from the resource is clamped to the resource's bounds whatever order they came in.
    void Loaded() override;

private:
    int Clamped(int value) const;

    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    std::optional<int> loadedValue_;
};
