/*
 * Ties a scrolling container's border to the form resource, where the style is given by name, and
 * announces a content change when it differs.
 */
#include "ScrollBox.h"

#include "ResourceEnum.h"
#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TScrollBox)

namespace {

constexpr std::array<TEnumName<TBorderStyle>, 2> kBorders{{
    {"bsNone", TBorderStyle::bsNone},
    {"bsSingle", TBorderStyle::bsSingle},
}};

}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
    SetTabStop(false);
    // An unknown style name raises EResourceError and leaves the border as it was.
    DeclareProperty("BorderStyle",
                    [this](const QJsonValue& v) { SetBorderStyle(EnumFromResource(v, kBorders)); });
}

void TScrollBox::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    Changed(TProp::Content);
}
