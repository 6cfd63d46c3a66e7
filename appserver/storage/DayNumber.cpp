// Civil-from-days arithmetic after H. Hinnant's "chrono-compatible low-level date algorithms".
#include "storage/DayNumber.h"

#include <cstring>

namespace kov::appserver {

namespace {

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar.
int daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// 30 December 1899 is day -25569 counted from 1 January 1970.
constexpr int kOleEpochFromUnix = 25569;

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The value of `count` digits at `text`; -1 when one is not a digit.
int digits(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void writeDigits(char* out, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

// The thread's last month ('YYYY-MM-'), its length and the number of its first day become this
// text's month, when it names a real day.
std::optional<int> DayNumber::fromIsoTextOfNewMonth(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int day = digits(text.data() + 8, 2);
    if (day < 1) return std::nullopt;
    KnownMonth& known = t_lastMonth;
    if (std::memcmp(known.text, text.data(), sizeof known.text) != 0) {
        const int year = digits(text.data(), 4);
        const int month = digits(text.data() + 5, 2);
        if (year < 0 || month < 1 || month > 12) return std::nullopt;
        std::memcpy(known.text, text.data(), sizeof known.text);
        known.length = daysInMonth(year, month);
        known.firstDay = daysFromCivil(year, month, 1) + kOleEpochFromUnix;
    }
    if (day > known.length) return std::nullopt;
    return known.firstDay + day - 1;
}

DayText DayNumber::isoText(QDate day) {
    DayText text;
    writeDigits(text.text, day.year(), 4);
    text.text[4] = '-';
    writeDigits(text.text + 5, day.month(), 2);
    text.text[7] = '-';
    writeDigits(text.text + 8, day.day(), 2);
    text.text[10] = '\0';
    return text;
}

}  // namespace kov::appserver
