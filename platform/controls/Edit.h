// A single-line text edit: text with a caret and a selection, typing, MaxLength, AutoSelect and
// OnChange. The masked, spin and date edits refine what typing accepts.
//
// Typing arrives through TWinControl's KeyDown/KeyPress: editing keys in HandleKey, printable
// characters in HandleChar. Control characters that reach HandleChar are ignored, so a view that
// sends both the key and its character (Backspace and "\b") edits once. The keys are those of a
// desktop line edit: Left, Right, Home, End (with Ctrl by word, with Shift extending the
// selection), Backspace, Delete, Ctrl+A, and the clipboard's Ctrl+C/X/V, Ctrl+Insert,
// Shift+Delete and Shift+Insert.
#pragma once

#include "core/WinControl.h"

class TEdit : public TWinControl {
    KOV_CLASS(TEdit)
public:
    explicit TEdit(TComponent* owner);
    // The text is the value the user types, not the field's name.
    QString OwnName() const override { return QString(); }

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

    // The selection covers SelLength() characters from SelStart(), both clamped to the text. The
    // caret is at its end, SelStart() + SelLength(), unless a selection was extended backwards
    // (CaretAtStart()); the other end is the anchor that Shift keeps.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    QString SelText() const { return Text().mid(selStart_, selLength_); }
    // Places the caret, with nothing selected.
    void SetSelStart(int start) { SetSelection(start, 0); }
    void SetSelLength(int length) { SetSelection(selStart_, length); }
    void SelectAll() { SetSelection(0, static_cast<int>(Text().size())); }
    bool CaretAtStart() const { return caretAtStart_ && selLength_ > 0; }
    int CaretPos() const { return CaretAtStart() ? selStart_ : selStart_ + selLength_; }
    // Moves the caret; with extend the anchor stays and the selection spans the two.
    void MoveCaret(int position, bool extend);

    // The clipboard of the application's services (nothing happens without them).
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();
    // Pastes as typing would, in one change: each character that typing would refuse is dropped
    // (OnKeyPress runs for each and may discard it; the edit's own filter follows), what is left
    // is cut to the room TextLimit() leaves, and OnChange runs once. Nothing happens when no
    // character is left.
    void PasteText(const QString& text);
    void ClearSelection();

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
    // Whether a pasted text may stand in the edit whole.
    virtual bool AcceptsText(const QString&) const { return true; }
    // The most characters typing may leave in the edit; 0 for no limit.
    virtual int TextLimit() const { return maxLength_; }
    // The text with the selection replaced by the given text.
    QString WithSelectionReplaced(const QString& inserted) const;
    // Types the text over the selection, as the user would; refused past TextLimit().
    bool TypeOverSelection(const QString& inserted);
    // Stores a text the user's editing produced and puts the caret at the given position.
    void SetEditText(const QString& text, int caret);
    // With caretAtStart the caret stands at the selection's start (a backward selection).
    void SetSelection(int start, int length, bool caretAtStart = false);

private:
    // Ctrl+A and the clipboard keys; false for any other key.
    bool HandleCommandKey(Word key, TShiftState shift);
    void HandleMoveKey(Word key, TShiftState shift);
    int WordBefore(int position) const;
    int WordAfter(int position) const;
    void DeleteBackward();
    void DeleteForward();

    int maxLength_ = 0;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool ctl3D_ = true;
    int selStart_ = 0;
    int selLength_ = 0;
    bool caretAtStart_ = false;
    // While SetEditText stores a typed text: where the caret goes; -1 for text set from code.
    int typedCaret_ = -1;
};
