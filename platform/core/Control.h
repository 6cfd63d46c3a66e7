// Visual controls: a parent, bounds, enabled and visible state, colour, font, caption or text.
#pragma once

#include <QString>

#include "Component.h"
#include "Events.h"
#include "Font.h"
#include "Types.h"
#include "ViewSink.h"

class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align) { align_ = align; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible here and in every container up to the form, and the form is showing.
    bool Showing() const;
    // Enabled here and in every container up to the form.
    bool EnabledInTree() const;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    // Caption and Text are one value, as a control has one or the other.
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const QString& Caption() const { return text_; }
    void SetCaption(const QString& caption) { SetText(caption); }

    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);
    // The name a screen reader gives the control when the resource names it itself (a field
    // without a label of its own); empty otherwise (AccessibleName.h finds one).
    const QString& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const QString& name) { accessibleName_ = name; }
    // The name the control carries on itself, as a user reads it: a caption (accelerator marks
    // dropped) by default; none for a control whose text is its value (an edit, a data-aware
    // label) or that has no text (a calendar).
    virtual QString OwnName() const;
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }

    TForm* ParentForm() const;
    virtual bool IsWinControl() const { return false; }

    // Runs OnClick; user clicks arrive here through the form's input entry points.
    virtual void Click();
    // Whether a key press anywhere in the form clicks this control (a button's shortcut or its
    // caption's accelerator). The form asks only controls that are showing and enabled.
    virtual bool TakesShortCut(Word, TShiftState) const { return false; }
    virtual void DblClick();

    void Repaint() { Changed(TProp::Content); }
    void Refresh() { Repaint(); }
    void Invalidate() { Repaint(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    // Announces a change to the view.
    void Changed(TProp prop);
    // Runs after the text changed, by code or by the user.
    virtual void TextChanged() {}
    // Stores the text without announcing it (for controls that filter what is stored).
    void StoreText(const QString& text) { text_ = text; }

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool enabled_ = true;
    bool visible_ = true;
    bool showHint_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    QString text_;
    QString hint_;
    QString accessibleName_;
};
