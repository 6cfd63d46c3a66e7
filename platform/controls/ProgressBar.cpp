/*
 * Holds a position inside a range that can itself move. While loading, the setters store values
 * unclamped, as the bounds may still be incomplete; Loaded then passes the stored position through
 * its setter again to clamp it.
 */
#include "ProgressBar.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TProgressBar)

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    DeclareProperty("Min", [this](const QJsonValue& v) { SetMin(v.toInt()); });
    DeclareProperty("Max", [this](const QJsonValue& v) { SetMax(v.toInt()); });
    DeclareProperty("Position", [this](const QJsonValue& v) { SetPosition(v.toInt()); });
    DeclareProperty("Step", [this](const QJsonValue& v) { SetStep(v.toInt()); });
    DeclareProperty("Smooth", [this](const QJsonValue& v) { SetSmooth(v.toBool()); });
}

void TProgressBar::SetMin(int v) {
    if (v == min_) return;
    min_ = v;
    Reclamp();
}

void TProgressBar::SetMax(int v) {
    if (v == max_) return;
    max_ = v;
    Reclamp();
}

void TProgressBar::SetPosition(int v) {
    // Clamping comes before the comparison, so asking for 150 on a bar already at its Max of 100
    // announces nothing.
    if (!Loading()) v = Clamped(v);
    if (v == position_) return;
    position_ = v;
    Changed(TProp::Value);
}

void TProgressBar::SetSmooth(bool v) {
    if (v == smooth_) return;
    smooth_ = v;
    Changed(TProp::Content);
}

// A new range redraws the bar even when the position stays.
void TProgressBar::Reclamp() {
    Changed(TProp::Value);
    // With Position 80, lowering Max from 100 to 50 brings the position to 50 here.
    if (!Loading()) SetPosition(position_);
}

void TProgressBar::Loaded() {
    SetPosition(position_);
}
