/*
 * Keeps the edit's text within the pattern of a date while it is typed or pasted, and converts
 * between that text and a date value. The text holds the day; time_ holds only the time of day
 * that the text cannot show. Each text change passes through TextChanged, which drops that time
 * and chooses the font colour again.
 */
#include "DateEditPlus.h"

#include "ResourceEnum.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "core/ResourceValues.h"

KOV_REGISTER_COMPONENT(TDateEditPlus)

namespace {

constexpr int kDateLength = 10;

// Only ASCII digits count; QChar::isDigit would also take digits of other scripts.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSlashPosition(qsizetype i) {
    return i == 2 || i == 5;
}

// Whether the text is the beginning of "dd/mm/yyyy": digits, with slashes in their places.
bool FitsPattern(const QString& text) {
    if (text.size() > kDateLength) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool fits = IsSlashPosition(i) ? text[i] == QLatin1Char('/') : IsDigit(text[i]);
        if (!fits) return false;
    }
    return true;
}

}  // namespace

TDateEditPlus::TDateEditPlus(TComponent* owner) : TEdit(owner) {
    DeclareProperty("SaveTime", [this](const QJsonValue& v) { SetSaveTime(v.toBool()); });
    DeclareProperty("ValidDateColor",
                    [this](const QJsonValue& v) { SetValidDateColor(ColorFromResource(v)); });
    DeclareProperty("NomeSemana",
                    [this](const QJsonValue& v) { SetNomeSemana(StringListFromResource(v)); });
}

void TDateEditPlus::SetValidDateColor(TColor color) {
    if (color == validDateColor_) return;
    validDateColor_ = color;
    UpdateColor();
}

bool TDateEditPlus::IsValidDate() const {
    TDateTime value = 0;
    // The length test refuses beginnings such as "12/03", which fit the pattern; the conversion
    // then decides whether the day exists, as "31/02/2024" does not.
    return Text().size() == kDateLength && FitsPattern(Text()) && TryStrToDate(Text(), value);
}

TDateTime TDateEditPlus::GetDate() const {
    if (IsEmpty()) return 0;
    if (!IsValidDate()) throw EConvertError(InvalidDateMessage());
    const TDateTime day = StrToDate(Text());
    return saveTime_ ? day + time_ : day;
}

void TDateEditPlus::SetDate(TDateTime date) {
    const TDateTime time = date - DateOf(date);
    SetText(date == 0 ? QString() : DateToStr(date));
    // Stored after SetText, because TextChanged clears time_. For a date ending in .75 the text
    // gets the day and time_ gets 0.75.
    time_ = time;
}

void TDateEditPlus::CheckValidDate() {
    if (IsEmpty() || IsValidDate()) return;
    // The focus moves before the throw, since nothing after it would run.
    if (CanFocus()) SetFocus();
    throw EConvertError(InvalidDateMessage());
}

QString TDateEditPlus::InvalidDateMessage() const {
    return QStringLiteral("\"%1\" não é uma data válida.").arg(Text());
}

QString TDateEditPlus::WeekdayName(TDateTime date) const {
    if (date == 0) return QString();
    // QDate numbers Monday 1 to Sunday 7; the list starts on Sunday.
    const int index = QDateFromDateTime(date).dayOfWeek() % 7;
    // A list shorter than seven names gives an empty name for the days it lacks.
    return index < nomeSemana_.size() ? nomeSemana_[index] : QString();
}

bool TDateEditPlus::AcceptsChar(QChar ch) const {
    return IsDigit(ch) || ch == QLatin1Char('/');
}

bool TDateEditPlus::AcceptsText(const QString& text) const {
    return FitsPattern(text);
}

// A digit typed where a slash belongs brings its slash along.
void TDateEditPlus::HandleChar(QChar key) {
    if (ReadOnly() || !AcceptsChar(key)) return;
    const QString candidates[] = {QString(key), QStringLiteral("/") + key};
    // With "12" typed, a "3" first tries "123", which does not fit, then "12/3", which does. A key
    // that fits neither way is ignored.
    for (const QString& inserted : candidates) {
        // Only a digit may bring a slash along; a typed slash is tried just by itself.
        if (inserted.size() > 1 && !IsDigit(key)) break;
        if (FitsPattern(WithSelectionReplaced(inserted))) {
            TypeOverSelection(inserted);
            return;
        }
    }
}

void TDateEditPlus::TextChanged() {
    time_ = 0;
    UpdateColor();
    TEdit::TextChanged();
}

void TDateEditPlus::UpdateColor() {
    Font().SetColor(IsValidDate() ? validDateColor_ : clWindowText);
}
