/*
 * Implements a single-line edit: its text, its selection and the keys and clipboard actions that
 * change them. The selection is a start and a length, with a flag for the end the caret is on; a
 * length of zero is a bare caret. Typing, deleting and pasting build the new text with
 * WithSelectionReplaced and pass it to SetEditText, which sets the text and then the caret. Text
 * set directly goes through TextChanged too, but leaves the caret at the start.
 */
#include "Edit.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/UserServices.h"

KOV_REGISTER_COMPONENT(TEdit)

namespace {

bool IsControlChar(QChar ch) {
    return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    DeclareProperty("MaxLength", [this](const QJsonValue& v) { SetMaxLength(v.toInt()); });
    DeclareProperty("ReadOnly", [this](const QJsonValue& v) { SetReadOnly(v.toBool()); });
    DeclareProperty("AutoSelect", [this](const QJsonValue& v) { SetAutoSelect(v.toBool()); });
    DeclareProperty("Ctl3D", [this](const QJsonValue& v) { SetCtl3D(v.toBool()); });
    DeclareEvent("OnChange", OnChange);
}

void TEdit::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    Changed(TProp::Content);
}

void TEdit::SetCtl3D(bool v) {
    if (v == ctl3D_) return;
    ctl3D_ = v;
    Changed(TProp::Content);
}

// Out-of-range values are clamped rather than refused: on a text of 5 characters, start 3 and
// length 10 become 3 and 2. An empty selection has no sides, so its caretAtStart is always false.
void TEdit::SetSelection(int start, int length, bool caretAtStart) {
    const int size = static_cast<int>(Text().size());
    start = qBound(0, start, size);
    length = qBound(0, length, size - start);
    caretAtStart = caretAtStart && length > 0;
    if (start == selStart_ && length == selLength_ && caretAtStart == CaretAtStart()) return;
    selStart_ = start;
    selLength_ = length;
    caretAtStart_ = caretAtStart;
    Changed(TProp::Content);
}

void TEdit::MoveCaret(int position, bool extend) {
    if (!extend) {
        SetSelStart(position);
        return;
    }
    // The anchor is the end opposite the caret and stays put while the selection grows or shrinks.
    // With 2 to 5 selected and the caret at 2, the anchor is 5: moving to 1 selects 1 to 5, moving
    // to 7 selects 5 to 7 with the caret at the end.
    const int anchor = CaretAtStart() ? selStart_ + selLength_ : selStart_;
    position = qBound(0, position, static_cast<int>(Text().size()));
    SetSelection(qMin(anchor, position), qAbs(position - anchor), position < anchor);
}

void TEdit::ClearSelection() {
    if (readOnly_ || selLength_ == 0) return;
    SetEditText(WithSelectionReplaced(QString()), selStart_);
}

void TEdit::CopyToClipboard() const {
    // Without user services, or with nothing selected, the clipboard is left as it is.
    TUserServices* services = Application().Services();
    if (services && selLength_ > 0) services->SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
    if (readOnly_ || selLength_ == 0) return;
    // Copying comes first because clearing removes the selected text it reads.
    CopyToClipboard();
    ClearSelection();
}

void TEdit::PasteFromClipboard() {
    if (TUserServices* services = Application().Services()) PasteText(services->ClipboardText());
}

// Pasted text is filtered one character at a time, as if typed, then cut to the room left, and
// goes in as a single change, so OnChange does not run for each character.
void TEdit::PasteText(const QString& text) {
    if (readOnly_) return;
    QString accepted;
    for (QChar ch : text) {
        if (IsControlChar(ch)) continue;
        Fire(OnKeyPress, this, ch);
        // Checked again after OnKeyPress has run: a null character is left out, and so is one the
        // edit does not accept.
        if (!ch.isNull() && !IsControlChar(ch) && AcceptsChar(ch)) accepted += ch;
    }
    const int limit = TextLimit();
    // The selected text is about to go, so its room counts as free: with a limit of 10, 8
    // characters and 3 of them selected, 10 - (8 - 3) = 5 characters fit. A limit of zero or less
    // sets no bound.
    if (limit > 0) accepted.truncate(qMax(qsizetype(0), limit - (Text().size() - selLength_)));
    if (accepted.isEmpty() || !AcceptsText(WithSelectionReplaced(accepted))) return;
    SetEditText(WithSelectionReplaced(accepted), selStart_ + static_cast<int>(accepted.size()));
}

void TEdit::TextChanged() {
    // typedCaret_ is negative unless SetEditText is at work, so text set from elsewhere puts the
    // caret at 0. The caret is placed before OnChange runs, so a handler sees a selection that
    // fits the new text.
    SetSelection(typedCaret_ >= 0 ? typedCaret_ : 0, 0);
    if (!Loading()) Fire(OnChange, this);
}

void TEdit::SetEditText(const QString& text, int caret) {
    // Passes the caret to TextChanged while SetText runs, then goes back to -1 so that later text
    // changes do not reuse it.
    typedCaret_ = caret;
    SetText(text);
    typedCaret_ = -1;
    // Placed once more because an OnChange handler may have moved it.
    SetSelection(caret, 0);
}

void TEdit::DoEnter(TFocusReason reason) {
    // Entry by mouse selects nothing, even with AutoSelect on, and starts with the caret at the
    // end.
    if (reason == TFocusReason::Mouse)
        SetSelStart(static_cast<int>(Text().size()));
    else if (autoSelect_)
        SelectAll();
    TWinControl::DoEnter(reason);
}

QString TEdit::WithSelectionReplaced(const QString& inserted) const {
    QString text = Text();
    text.replace(selStart_, selLength_, inserted);
    return text;
}

bool TEdit::TypeOverSelection(const QString& inserted) {
    const int limit = TextLimit();
    const qsizetype size = Text().size() - selLength_ + inserted.size();
    // Typed text that would pass the limit is refused whole, where PasteText shortens it.
    if (limit > 0 && size > limit) return false;
    SetEditText(WithSelectionReplaced(inserted), selStart_ + static_cast<int>(inserted.size()));
    return true;
}

void TEdit::HandleChar(QChar key) {
    if (readOnly_ || IsControlChar(key) || !AcceptsChar(key)) return;
    TypeOverSelection(QString(key));
}

void TEdit::HandleKey(Word key, TShiftState shift) {
    // Commands go first, so Ctrl+Insert or Ctrl+A never reaches the editing and movement keys
    // below.
    if (HandleCommandKey(key, shift)) return;
    switch (key) {
        case vk::Back:
            DeleteBackward();
            break;
        case vk::Delete:
            if (shift == TShiftState(TShiftFlag::ssShift))
                CutToClipboard();
            else
                DeleteForward();
            break;
        default:
            HandleMoveKey(key, shift);
            break;
    }
}

bool TEdit::HandleCommandKey(Word key, TShiftState shift) {
    // Keeps only the three modifiers, so other flags in shift do not spoil the exact comparisons.
    // Ctrl+Shift+C, for one, is not a copy.
    const TShiftState modifiers =
        shift & (TShiftFlag::ssShift | TShiftFlag::ssCtrl | TShiftFlag::ssAlt);
    if (key == vk::Insert && modifiers == TShiftState(TShiftFlag::ssCtrl)) {
        CopyToClipboard();
        return true;
    }
    if (key == vk::Insert && modifiers == TShiftState(TShiftFlag::ssShift)) {
        PasteFromClipboard();
        return true;
    }
    if (modifiers != TShiftState(TShiftFlag::ssCtrl)) return false;
    switch (key) {
        case 'A':
            SelectAll();
            return true;
        case 'C':
            CopyToClipboard();
            return true;
        case 'X':
            CutToClipboard();
            return true;
        case 'V':
            PasteFromClipboard();
            return true;
        default:
            return false;
    }
}

// Without Shift an arrow first collapses a selection to its side; Ctrl moves by word.
void TEdit::HandleMoveKey(Word key, TShiftState shift) {
    const bool extend = shift.testFlag(TShiftFlag::ssShift);
    const bool byWord = shift.testFlag(TShiftFlag::ssCtrl);
    // The moving end of the selection, from which both single steps and word steps are counted.
    const int caret = CaretPos();
    switch (key) {
        case vk::Left:
            if (byWord)
                MoveCaret(WordBefore(caret), extend);
            else
                MoveCaret(!extend && selLength_ > 0 ? selStart_ : caret - 1, extend);
            break;
        case vk::Right:
            if (byWord)
                MoveCaret(WordAfter(caret), extend);
            else
                MoveCaret(!extend && selLength_ > 0 ? selStart_ + selLength_ : caret + 1, extend);
            break;
        case vk::Home:
            MoveCaret(0, extend);
            break;
        case vk::End:
            MoveCaret(static_cast<int>(Text().size()), extend);
            break;
        default:
            break;
    }
}

// The start of the word before the position, and of the word after it, as a line edit steps.
int TEdit::WordBefore(int position) const {
    const QString& text = Text();
    while (position > 0 && text[position - 1].isSpace()) --position;
    while (position > 0 && !text[position - 1].isSpace()) --position;
    // In "ab cd", position 5 gives 3 and position 3 gives 0: spaces are skipped first, then the
    // word.
    return position;
}

int TEdit::WordAfter(int position) const {
    const QString& text = Text();
    const int size = static_cast<int>(text.size());
    while (position < size && !text[position].isSpace()) ++position;
    while (position < size && text[position].isSpace()) ++position;
    // In "ab cd", position 0 gives 3: the rest of the word is skipped, then the spaces after it.
    return position;
}

// Backspace and Delete remove the selection when there is one, else the character before or
// after the caret.
void TEdit::DeleteBackward() {
    if (readOnly_) return;
    if (selLength_ == 0 && selStart_ == 0) return;
    // Selecting the character before the caret lets both cases share one replacement: in "abc"
    // with the caret at 2, "b" is selected and the result is "ac" with the caret at 1.
    if (selLength_ == 0) SetSelection(selStart_ - 1, 1);
    SetEditText(WithSelectionReplaced(QString()), selStart_);
}

void TEdit::DeleteForward() {
    if (readOnly_) return;
    // At the end of the text there is nothing to remove, and returning here avoids a needless
    // OnChange.
    if (selLength_ == 0 && selStart_ == Text().size()) return;
    if (selLength_ == 0) SetSelection(selStart_, 1);
    SetEditText(WithSelectionReplaced(QString()), selStart_);
}
