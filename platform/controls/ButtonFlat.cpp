/*
 * Gives the flat button its resource properties, its spoken name and its shortcuts. Resource
 * values go through the same setters that code uses, and the setters for the look announce
 * TProp::Content only on a real difference, so storing an equal value causes no redraw.
 */
#include "ButtonFlat.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TButtonFlat)

TButtonFlat::TButtonFlat(TComponent* owner) : TControl(owner) {
    DeclareProperty("Glyph", [this](const QJsonValue& v) { SetGlyph(v.toString()); });
    DeclareProperty("NumGlyphs", [this](const QJsonValue& v) { SetNumGlyphs(v.toInt()); });
    DeclareProperty("Flat", [this](const QJsonValue& v) { SetFlat(v.toBool()); });
    DeclareProperty("ShortCut", [this](const QJsonValue& v) { SetShortCut(v.toString()); });
}

QString TButtonFlat::OwnName() const {
    const QString caption = TControl::OwnName();
    return caption.isEmpty() ? Hint() : caption;
}

void TButtonFlat::SetShortCut(const QString& text) {
    shortCutText_ = text;
    shortCut_ = TShortCut::Parse(text);
}

// The ShortCut text is parsed once, when it is set, but the caption's accelerator is worked out on
// each call, so it follows a caption changed later.
bool TButtonFlat::TakesShortCut(Word key, TShiftState shift) const {
    return shortCut_.Matches(key, shift) || TShortCut::OfCaption(Caption()).Matches(key, shift);
}

void TButtonFlat::SetGlyph(const QString& glyph) {
    if (glyph == glyph_) return;
    glyph_ = glyph;
    Changed(TProp::Content);
}

void TButtonFlat::SetNumGlyphs(int n) {
    if (n == numGlyphs_) return;
    numGlyphs_ = n;
    Changed(TProp::Content);
}

void TButtonFlat::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    Changed(TProp::Content);
}

void TButtonFlat::Click() {
    if (EnabledInTree()) TControl::Click();
}
