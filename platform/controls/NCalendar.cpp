/*
 * Keeps a year, month and day that form a real date, and moves them from code, clicks, arrow keys
 * or the form resource. Single elements pass through WithElement, which rejects impossible values
 * and fits the day to its month; SetDate then drops a change that leads to the same date.
 * StoreDate tells the view and the DateChanged hook, and only afterwards does SetDate run
 * OnChange. Loading calls StoreDate directly and so skips the event.
 */
#include "NCalendar.h"

#include <QDate>
#include <QLocale>

#include "core/ClassRegistry.h"
#include "core/Clock.h"
#include "core/Exceptions.h"
#include "core/ResourceValues.h"

KOV_REGISTER_COMPONENT(TNCalendar)

namespace {

const char* const kElementNames[] = {"Year", "Month", "Day"};

// Needs a valid year and month: for an invalid date QDate returns 0 days, which would turn the
// fitted day into 0.
int DaysIn(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

void CheckIndex(int index) {
    if (index < 1 || index > 3)
        throw EInvalidOperation(
            QStringLiteral("Elemento de data %1 inválido (1 ano, 2 mês, 3 dia).").arg(index));
}

}  // namespace

QString TNCalendar::SpokenDay() const {
    const QDate date(year_, month_, day_);
    if (!date.isValid()) return QString();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QString spoken = brazil.toString(date, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
    // IsMarked answers false when nothing is known, so without this test a plain calendar would
    // call each day a working day.
    if (DayMarksKnown())
        spoken += IsMarked(day_) ? QStringLiteral(", dia não útil") : QStringLiteral(", dia útil");
    return spoken;
}

TNCalendar::TNCalendar(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    Clock::Today().getDate(&year_, &month_, &day_);
    for (int index = 1; index <= 3; ++index) {
        // The value is only parked here; Loaded applies it once all three elements can be seen
        // together.
        DeclareProperty(kElementNames[index - 1],
                        [this, index](const QJsonValue& v) { loaded_[index - 1] = v.toInt(); });
    }
    DeclareProperty("ShowCurrentDay",
                    [this](const QJsonValue& v) { SetShowCurrentDay(v.toBool()); });
    DeclareProperty("HollidayColor",
                    [this](const QJsonValue& v) { SetHollidayColor(ColorFromResource(v)); });
    DeclareProperty("StartOfWeek", [this](const QJsonValue& v) { SetStartOfWeek(v.toInt()); });
    DeclareProperty("DisplayFormat",
                    [this](const QJsonValue& v) { SetDisplayFormat(v.toString()); });
    DeclareProperty("Flat", [this](const QJsonValue& v) { SetFlat(v.toBool()); });
    DeclareProperty("Ctl3D", [this](const QJsonValue& v) { SetCtl3D(v.toBool()); });
    DeclareEvent("OnChange", OnChange);
}

int TNCalendar::DaysInMonth() const {
    return DaysIn(year_, month_);
}

TDateTime TNCalendar::CalendarDate() const {
    return EncodeDate(year_, month_, day_);
}

void TNCalendar::SetCalendarDate(TDateTime date) {
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    if (year < 1 || year > 9999) return;
    // Passing the three parts at once avoids an intermediate date, which could cut the day short
    // and run OnChange more than once.
    SetDate({year, month, day});
}

int TNCalendar::GetDateElement(int index) const {
    CheckIndex(index);
    return std::array<int, 3>{year_, month_, day_}[index - 1];
}

void TNCalendar::SetDateElement(int index, int value) {
    CheckIndex(index);
    if (const auto date = WithElement({year_, month_, day_}, index, value)) SetDate(*date);
}

std::optional<std::array<int, 3>> TNCalendar::WithElement(const std::array<int, 3>& date, int index,
                                                          int value) const {
    static constexpr std::array<int, 3> kLimits{9999, 12, 31};
    // Only year and month have an upper limit here; a day that is too large is cut below. Setting
    // month 2 on 31 January 2027 gives 28 February.
    if (value < 1 || (index < 3 && value > kLimits[index - 1])) return std::nullopt;
    std::array<int, 3> result = date;
    result[index - 1] = value;
    result[2] = qMin(result[2], DaysIn(result[0], result[1]));
    return result;
}

void TNCalendar::SetDate(const std::array<int, 3>& date) {
    const std::array<int, 3> fitted{date[0], date[1], qMin(date[2], DaysIn(date[0], date[1]))};
    // Compared after fitting: on 30 April, asking for day 31 gives 30 again, so nothing is
    // announced.
    if (fitted == std::array<int, 3>{year_, month_, day_}) return;
    StoreDate(fitted);
    if (!Loading()) Fire(OnChange, this);
}

void TNCalendar::StoreDate(const std::array<int, 3>& date) {
    year_ = date[0];
    month_ = date[1];
    day_ = date[2];
    Changed(TProp::Value);
    DateChanged();
}

// Year, then month, then day: the day is fitted to the month it ends up in.
void TNCalendar::Loaded() {
    // Elements the resource leaves out keep today's values. With today 15 February 2027 and a
    // resource of month 3, day 31, the month goes first and the 31 survives; day first would have
    // cut it to 28.
    std::array<int, 3> date{year_, month_, day_};
    for (int index = 1; index <= 3; ++index) {
        if (!loaded_[index - 1]) continue;
        const auto next = WithElement(date, index, *loaded_[index - 1]);
        if (!next) throw EResourceError(QStringLiteral("%1: data inicial inválida.").arg(Name()));
        date = *next;
    }
    loaded_ = {};
    StoreDate(date);
}

bool TNCalendar::IsMarked(int) const {
    return false;
}

bool TNCalendar::PickDay(int day) {
    if (!Focused()) {
        if (!CanFocus()) return false;
        SetFocus(TFocusReason::Mouse);
        // SetFocus can fail to bring the focus here, so its outcome is tested before the date is
        // touched.
        if (!Focused()) return false;
    }
    SetDay(qBound(1, day, DaysInMonth()));
    return true;
}

void TNCalendar::ClickDay(int day) {
    if (PickDay(day)) Click();
}

void TNCalendar::DblClickDay(int day) {
    if (!PickDay(day)) return;
    Click();
    DblClick();
}

void TNCalendar::MoveDayBy(int delta) {
    // Day 3 with Up gives -4, which becomes 1 instead of reaching into the previous month.
    SetDay(qBound(1, day_ + delta, DaysInMonth()));
}

void TNCalendar::HandleKey(Word key, TShiftState) {
    switch (key) {
        case vk::Left:
            MoveDayBy(-1);
            break;
        case vk::Right:
            MoveDayBy(1);
            break;
        case vk::Up:
            MoveDayBy(-7);
            break;
        case vk::Down:
            MoveDayBy(7);
            break;
        default:
            break;
    }
}
