/*
 * Refines the plain edit with a digit mask: SetEditMask turns the pattern into a number of
 * positions, which AcceptsChar and TextLimit then use to restrict typing. TextChanged trims
 * trailing blanks and compares with lastText_ before it lets the base class announce a change.
 * With zero positions the restrictions fall away.
 */
#include "MaskEdit.h"

#include <QStringList>

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TMaskEdit)

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner) {
    DeclareProperty("EditMask", [this](const QJsonValue& v) { SetEditMask(v.toString()); });
}

void TMaskEdit::SetEditMask(const QString& mask) {
    if (mask == editMask_) return;
    const QStringList fields = mask.split(QLatin1Char(';'));
    const QString& pattern = fields.front();
    // Checked before any field changes, so a refused mask leaves the previous one in force. An
    // empty mask passes and gives zero positions.
    for (QChar c : pattern)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            throw EResourceError(
                QStringLiteral("%1: máscara \"%2\" não suportada.").arg(Name(), mask));
    editMask_ = mask;
    positions_ = static_cast<int>(pattern.size());
    // "999;0;_" gives "_", while "999;0" has no third field and falls back to a space.
    blank_ = fields.size() > 2 && !fields[2].isEmpty() ? fields[2].front() : QLatin1Char(' ');
    Changed(TProp::Content);
}

bool TMaskEdit::AcceptsChar(QChar ch) const {
    // Compared by range because QChar::isDigit would also accept the digits of other scripts.
    return positions_ == 0 || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
}

int TMaskEdit::TextLimit() const {
    if (positions_ == 0) return MaxLength();
    // With twelve positions, a MaxLength of 8 gives 8, and a MaxLength of 0 gives 12.
    return MaxLength() > 0 ? qMin(MaxLength(), positions_) : positions_;
}

QString TMaskEdit::WithoutTrailingBlanks(const QString& text) const {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == blank_ || text[end - 1] == QLatin1Char(' '))) --end;
    return text.left(end);
}

// The stored text never ends in blanks; a text that did is stored again without them, and
// OnChange runs once, for the final text, and not at all when only blanks were added.
void TMaskEdit::TextChanged() {
    if (positions_ > 0) {
        const QString trimmed = WithoutTrailingBlanks(Text());
        if (trimmed != Text()) {
            // Storing the trimmed text brings control back here with nothing left to trim, and
            // that inner call finishes the work.
            SetText(trimmed);
            return;
        }
    }
    if (Text() == lastText_) {
        // The text may have been longer for a moment, so the selection is clamped again to what is
        // stored now.
        SetSelection(SelStart(), SelLength());
        return;
    }
    lastText_ = Text();
    TEdit::TextChanged();
}
