/*
 * Keeps the shape and style of a bevel and reports a change of either as a content change. Form
 * resources reach the same setters as code does, through the two declared properties, whose text
 * values are looked up in the name tables.
 */
#include "Bevel.h"

#include "ResourceEnum.h"
#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TBevel)

namespace {

// A new shape needs its entry here, and the array size raised, before a form resource can name it.
constexpr std::array<TEnumName<TBevelShape>, 7> kShapes{{
    {"bsBox", TBevelShape::bsBox},
    {"bsFrame", TBevelShape::bsFrame},
    {"bsTopLine", TBevelShape::bsTopLine},
    {"bsBottomLine", TBevelShape::bsBottomLine},
    {"bsLeftLine", TBevelShape::bsLeftLine},
    {"bsRightLine", TBevelShape::bsRightLine},
    {"bsSpacer", TBevelShape::bsSpacer},
}};

constexpr std::array<TEnumName<TBevelStyle>, 2> kStyles{{
    {"bsLowered", TBevelStyle::bsLowered},
    {"bsRaised", TBevelStyle::bsRaised},
}};

}  // namespace

TBevel::TBevel(TComponent* owner) : TControl(owner) {
    DeclareProperty("Shape",
                    [this](const QJsonValue& v) { SetShape(EnumFromResource(v, kShapes)); });
    DeclareProperty("Style",
                    [this](const QJsonValue& v) { SetStyle(EnumFromResource(v, kStyles)); });
}

void TBevel::SetShape(TBevelShape shape) {
    // Setting the current value again sends no change notice.
    if (shape == shape_) return;
    shape_ = shape;
    Changed(TProp::Content);
}

void TBevel::SetStyle(TBevelStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed(TProp::Content);
}
