/*
 * Keeps a whole number as the text of an edit, with no separate number beside it: reading parses
 * the text, and writing clamps and formats it. A Value from a resource is held back until Loaded,
 * when both bounds are known.
 */
#include "SpinEdit.h"

#include "core/ClassRegistry.h"

KOV_REGISTER_COMPONENT(TSpinEdit)

TSpinEdit::TSpinEdit(TComponent* owner) : TEdit(owner) {
    StoreText(QStringLiteral("0"));
    DeclareProperty("MinValue", [this](const QJsonValue& v) { SetMinValue(v.toInt()); });
    DeclareProperty("MaxValue", [this](const QJsonValue& v) { SetMaxValue(v.toInt()); });
    DeclareProperty("Increment", [this](const QJsonValue& v) { SetIncrement(v.toInt()); });
    DeclareProperty("Value", [this](const QJsonValue& v) { loadedValue_ = v.toInt(); });
}

int TSpinEdit::Value() const {
    bool ok = false;
    // Parsing also fails on a number too large for an int, which then reads as MinValue.
    const int value = Text().trimmed().toInt(&ok);
    return ok ? value : minValue_;
}

int TSpinEdit::Clamped(int value) const {
    if (minValue_ == maxValue_) return value;
    // With bounds 1 and 10, 15 gives 10; should MaxValue lie below MinValue, the inner qMax makes
    // every value MinValue.
    return qBound(minValue_, value, qMax(minValue_, maxValue_));
}

void TSpinEdit::SetValue(int value) {
    SetText(QString::number(Clamped(value)));
}

bool TSpinEdit::AcceptsChar(QChar ch) const {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

void TSpinEdit::HandleKey(Word key, TShiftState shift) {
    if (key == vk::Up)
        SpinUp();
    else if (key == vk::Down)
        SpinDown();
    else
        TEdit::HandleKey(key, shift);
}

// Loading ends after the events are bound, so the value is stored without running OnChange.
void TSpinEdit::Loaded() {
    TEdit::Loaded();
    if (!loadedValue_) return;
    StoreText(QString::number(Clamped(*loadedValue_)));
    loadedValue_.reset();
}
