#include "Edit.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TEdit)

namespace {

constexpr Word kEnd = 35;
constexpr Word kHome = 36;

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

void TEdit::SetSelection(int start, int length) {
    const int size = static_cast<int>(Text().size());
    start = qBound(0, start, size);
    length = qBound(0, length, size - start);
    if (start == selStart_ && length == selLength_) return;
    selStart_ = start;
    selLength_ = length;
    Changed(TProp::Content);
}

void TEdit::TextChanged() {
    SetSelection(typedCaret_ >= 0 ? typedCaret_ : 0, 0);
    if (!Loading()) Fire(OnChange, this);
}

void TEdit::SetEditText(const QString& text, int caret) {
    typedCaret_ = caret;
    SetText(text);
    typedCaret_ = -1;
    SetSelection(caret, 0);
}

void TEdit::DoEnter(TFocusReason reason) {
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
    if (limit > 0 && size > limit) return false;
    SetEditText(WithSelectionReplaced(inserted), selStart_ + static_cast<int>(inserted.size()));
    return true;
}

void TEdit::HandleChar(QChar key) {
    if (readOnly_ || IsControlChar(key) || !AcceptsChar(key)) return;
    TypeOverSelection(QString(key));
}

void TEdit::HandleKey(Word key, TShiftState) {
    const int size = static_cast<int>(Text().size());
    switch (key) {
        case vk::Back:
            DeleteBackward();
            break;
        case vk::Delete:
            DeleteForward();
            break;
        case vk::Left:
            SetSelStart(selLength_ > 0 ? selStart_ : selStart_ - 1);
            break;
        case vk::Right:
            SetSelStart(selLength_ > 0 ? selStart_ + selLength_ : selStart_ + 1);
            break;
        case kHome:
            SetSelStart(0);
            break;
        case kEnd:
            SetSelStart(size);
            break;
        default:
            break;
    }
}

// Backspace and Delete remove the selection when there is one, else the character before or
// after the caret.
void TEdit::DeleteBackward() {
    if (readOnly_) return;
    if (selLength_ == 0 && selStart_ == 0) return;
    if (selLength_ == 0) SetSelection(selStart_ - 1, 1);
    SetEditText(WithSelectionReplaced(QString()), selStart_);
}

void TEdit::DeleteForward() {
    if (readOnly_) return;
    if (selLength_ == 0 && selStart_ == Text().size()) return;
    if (selLength_ == 0) SetSelection(selStart_, 1);
    SetEditText(WithSelectionReplaced(QString()), selStart_);
}
