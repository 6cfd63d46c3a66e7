/*
 * Builds the holiday list for a year given as text, with the optional days included only when
 * --facultativos is set.
 */
#include "HolidayOptions.h"

#include "NationalHolidays.h"

namespace HolidayOptions {

TDayOffList Days(const TCommandArguments& arguments, const QString& year) {
    return NationalHolidays::Of(arguments.Year(year, NationalHolidays::kFirstYear),
                                arguments.IsSet(kOptional.name)
                                    ? NationalHolidays::Optional::Included
                                    : NationalHolidays::Optional::Left);
}

}  // namespace HolidayOptions
