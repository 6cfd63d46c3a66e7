// A single-line text edit: text with a caret and a selection, typing, MaxLength, AutoSelect and
// OnChange. The masked, spin and date edits refine what typing accepts.
//
// Typing arrives through TWinControl's KeyDown/KeyPress: editing keys (Backspace, Delete, Left,
// Right, Home, End) in HandleKey, printable characters in HandleChar. Control characters that
// reach HandleChar are ignored, so a view that sends both the key and its character (Backspace
// and "\b") edits once.
#pragma once

#include "core/WinControl.h"

class TEdit : public TWinControl {
    KOV_CLASS(TEdit)
public:
    explicit TEdit(TComponent* owner);

    // 0: no limit. The limit holds for typed text only; text set from code is stored whole.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // Entering by keyboard or from code selects the whole text, so that typing replaces it.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);

    // The caret is at SelStart() + SelLength(); the selection covers SelLength() characters
    // from SelStart(). Both are clamped to the text.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    QString SelText() const { return Text().mid(selStart_, selLength_); }
    // Places the caret, with nothing selected.
    void SetSelStart(int start) { SetSelection(start, 0); }
    void SetSelLength(int length) { SetSelection(selStart_, length); }
    void SelectAll() { SetSelection(0, static_cast<int>(Text().size())); }

    void DoEnter(TFocusReason reason) override;
    void HandleKey(Word key, TShiftState shift) override;
    void HandleChar(QChar key) override;

    // Runs on every change of the text, typed or set from code (not while the form loads).
    TNotifyEvent OnChange;

protected:
    // Text set from code leaves the caret at the start; typed text places it after the edit.
    void TextChanged() override;
    // Whether typing this printable character is allowed at all.
    virtual bool AcceptsChar(QChar) const { return true; }
    // The most characters typing may leave in the edit; 0 for no limit.
    virtual int TextLimit() const { return maxLength_; }
    // The text with the selection replaced by the given text.
    QString WithSelectionReplaced(const QString& inserted) const;
    // Types the text over the selection, as the user would; refused past TextLimit().
    bool TypeOverSelection(const QString& inserted);
    // Stores a text the user's editing produced and puts the caret at the given position.
    void SetEditText(const QString& text, int caret);
    void SetSelection(int start, int length);

private:
    void DeleteBackward();
    void DeleteForward();

    int maxLength_ = 0;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool ctl3D_ = true;
    int selStart_ = 0;
    int selLength_ = 0;
    // While SetEditText stores a typed text: where the caret goes; -1 for text set from code.
    int typedCaret_ = -1;
};
