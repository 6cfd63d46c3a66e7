/*
 * Feeds the label's resource properties to its setters. The three look setters announce a change
 * when the value really differs, so repeating a value costs no redraw. The linked control is kept
 * as a name, not a pointer.
 */
#include "Label.h"

#include "core/ClassRegistry.h"
#include "core/WinControl.h"

KOV_REGISTER_COMPONENT(TLabel)

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    DeclareProperty("AutoSize", [this](const QJsonValue& v) { SetAutoSize(v.toBool()); });
    DeclareProperty("Transparent", [this](const QJsonValue& v) { SetTransparent(v.toBool()); });
    DeclareProperty("WordWrap", [this](const QJsonValue& v) { SetWordWrap(v.toBool()); });
    DeclareProperty("FocusControl",
                    [this](const QJsonValue& v) { SetFocusControlName(v.toString()); });
}

void TLabel::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    Changed(TProp::Bounds);
}

void TLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Changed(TProp::Color);
}

void TLabel::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Changed(TProp::Content);
}

TWinControl* TLabel::FocusControl() const {
    // Looked up afresh on each call, so no pointer can dangle; an unknown name or a component that
    // is not windowed gives null through the cast.
    if (focusControl_.isEmpty() || !Owner()) return nullptr;
    return dynamic_cast<TWinControl*>(Owner()->FindComponent(focusControl_));
}
