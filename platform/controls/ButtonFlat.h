// A flat tool button of the command bars. It is not windowed: clicking it does not move the
// input focus, so the focused control gets no OnExit. A disabled button ignores clicks.
#pragma once

#include "core/Control.h"
#include "core/ShortCut.h"

class TButtonFlat : public TControl {
    KOV_CLASS(TButtonFlat)
public:
    explicit TButtonFlat(TComponent* owner);
    // A glyph-only button is named by its hint ("Incluir"), as its tool tip shows it.
    QString OwnName() const override;

    // The name of the button's image, which the view resolves; NumGlyphs images side by side
    // (the second one drawn while the button is disabled).
    const QString& Glyph() const { return glyph_; }
    void SetGlyph(const QString& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int n);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);

    // A key combination that clicks the button ("Ctrl+Shift+A"); the caption's accelerator
    // ("C&onfirmar": Alt+O) clicks it too.
    const QString& ShortCut() const { return shortCutText_; }
    void SetShortCut(const QString& text);
    bool TakesShortCut(Word key, TShiftState shift) const override;

    // Runs OnClick unless the button, or a container of it, is disabled.
    void Click() override;

private:
    QString shortCutText_;
    TShortCut shortCut_;
    QString glyph_;
    int numGlyphs_ = 1;
    bool flat_ = true;
};
