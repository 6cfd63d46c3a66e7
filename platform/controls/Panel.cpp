/*
 * Drives a bevelled container whose look is set from code or from a form resource through the same
 * setters. The constructor declares each property under its resource name, so a loaded value also
 * passes the setter's equality test. A setter announces a content change only when its field
 * really changes.
 */
#include "Panel.h"

#include "ResourceEnum.h"
#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TPanel)

namespace {

constexpr std::array<TEnumName<TPanelBevel>, 4> kBevels{{
    {"bvNone", TPanelBevel::bvNone},
    {"bvLowered", TPanelBevel::bvLowered},
    {"bvRaised", TPanelBevel::bvRaised},
    {"bvSpace", TPanelBevel::bvSpace},
}};

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    // A bevel name outside the table raises EResourceError before the setter runs, so the old
    // bevel stays.
    DeclareProperty("BevelInner",
                    [this](const QJsonValue& v) { SetBevelInner(EnumFromResource(v, kBevels)); });
    DeclareProperty("BevelOuter",
                    [this](const QJsonValue& v) { SetBevelOuter(EnumFromResource(v, kBevels)); });
    DeclareProperty("BevelWidth", [this](const QJsonValue& v) { SetBevelWidth(v.toInt()); });
    DeclareProperty("BorderWidth", [this](const QJsonValue& v) { SetBorderWidth(v.toInt()); });
    DeclareProperty("Ctl3D", [this](const QJsonValue& v) { SetCtl3D(v.toBool()); });
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    if (bevel == bevelInner_) return;
    bevelInner_ = bevel;
    Changed(TProp::Content);
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    if (bevel == bevelOuter_) return;
    bevelOuter_ = bevel;
    Changed(TProp::Content);
}

void TPanel::SetBevelWidth(int width) {
    SetLook(bevelWidth_, width);
}

void TPanel::SetBorderWidth(int width) {
    SetLook(borderWidth_, width);
}

// Takes the field by reference so that both widths share one test and one announcement.
void TPanel::SetLook(int& field, int value) {
    if (value == field) return;
    field = value;
    Changed(TProp::Content);
}

void TPanel::SetCtl3D(bool v) {
    if (v == ctl3D_) return;
    ctl3D_ = v;
    Changed(TProp::Content);
}
