// The holidays that `feriados` prints and `aplicar --feriados` writes, from the year given and
// --facultativos.
#pragma once

#include "CommandArguments.h"
#include "DayOff.h"

namespace HolidayOptions {

inline constexpr TOptionSpec kOptional{
    "facultativos", "",
    "Inclui os pontos facultativos: Carnaval (segunda e terça) e Corpus Christi."};

TDayOffList Days(const TCommandArguments& arguments, const QString& year);

}  // namespace HolidayOptions
