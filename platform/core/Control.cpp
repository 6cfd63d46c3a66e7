/*
 * Holds a visual control's state and announces changes through Changed. The setters here ignore an
 * equal value, then store, then announce; Changed passes only the kind of change, so storing has
 * to come first. The constructor ties resource property names to setters, so a loaded form and
 * assigning code take the same path. Enabled and visible are each control's own flags; the
 * effective state is worked out by walking parent_ up to the root.
 */
#include "Control.h"

#include <QJsonArray>
#include <QJsonObject>

#include "Application.h"
#include "Form.h"
#include "ResourceValues.h"
#include "ShortCut.h"
#include "WinControl.h"

namespace {

// Keys absent from the resource leave the font as it was, so a resource may give only a size.
// Style is read as a whole: an array without fsBold turns bold off.
void ApplyFont(TFont& font, const QJsonObject& fontResource) {
    if (fontResource.contains("Name")) font.SetName(fontResource["Name"].toString());
    if (fontResource.contains("Height")) font.SetHeight(fontResource["Height"].toInt());
    if (fontResource.contains("Size")) font.SetSize(fontResource["Size"].toInt());
    if (fontResource.contains("Color")) font.SetColor(ColorFromResource(fontResource["Color"]));
    if (fontResource.contains("Style"))
        font.SetBold(fontResource["Style"].toArray().contains(QJsonValue("fsBold")));
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {
    font_.OnChange = [this] { Changed(TProp::Font); };
    DeclareProperty("Left", [this](const QJsonValue& v) { SetLeft(v.toInt()); });
    DeclareProperty("Top", [this](const QJsonValue& v) { SetTop(v.toInt()); });
    DeclareProperty("Width", [this](const QJsonValue& v) { SetWidth(v.toInt()); });
    DeclareProperty("Height", [this](const QJsonValue& v) { SetHeight(v.toInt()); });
    DeclareProperty("Align", [this](const QJsonValue& v) { SetAlign(AlignFromResource(v)); });
    DeclareProperty("Enabled", [this](const QJsonValue& v) { SetEnabled(v.toBool()); });
    DeclareProperty("Visible", [this](const QJsonValue& v) { SetVisible(v.toBool()); });
    DeclareProperty("Color", [this](const QJsonValue& v) { SetColor(ColorFromResource(v)); });
    DeclareProperty("Font", [this](const QJsonValue& v) { ApplyFont(font_, v.toObject()); });
    DeclareProperty("Caption", [this](const QJsonValue& v) { SetCaption(v.toString()); });
    DeclareProperty("Text", [this](const QJsonValue& v) { SetText(v.toString()); });
    DeclareProperty("Hint", [this](const QJsonValue& v) { SetHint(v.toString()); });
    DeclareProperty("ShowHint", [this](const QJsonValue& v) { SetShowHint(v.toBool()); });
    DeclareProperty("AccessibleName",
                    [this](const QJsonValue& v) { SetAccessibleName(v.toString()); });
    DeclareEvent("OnClick", OnClick);
    DeclareEvent("OnDblClick", OnDblClick);
}

QString TControl::OwnName() const {
    return TShortCut::TextOfCaption(Caption());
}

TControl::~TControl() {
    // SetParent(nullptr) would also announce a Parent change, here for a control whose derived
    // part is already destroyed.
    if (parent_) parent_->RemoveControl(this);
    parent_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // The old parent is left first, and parent_ is stored before InsertControl, which so meets a
    // control that already names its new parent. Null only detaches.
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
    Changed(TProp::Parent);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The single setters for left, top, width and height end here too; one call with four new
    // values announces Bounds once, not four times.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(TProp::Bounds);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed(TProp::Enabled);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed(TProp::Visible);
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    // Under a root that is not a form nothing is showing, even with visible flags set all the way
    // up.
    return ParentForm() != nullptr;
}

bool TControl::EnabledInTree() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed(TProp::Color);
}

void TControl::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // The view is told before TextChanged runs, so a hook that sets the text again has its value
    // announced last.
    Changed(TProp::Text);
    TextChanged();
}

void TControl::SetHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    Changed(TProp::Hint);
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    // The cast gives null when the topmost parent is no form; a form without a parent gets itself.
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::Click() {
    Fire(OnClick, this);
}

void TControl::DblClick() {
    Fire(OnDblClick, this);
}

void TControl::Changed(TProp prop) {
    Application().NotifyChanged(*this, prop);
}
