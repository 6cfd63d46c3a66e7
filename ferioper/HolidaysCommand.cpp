// feriados ANO [--facultativos]: the national holidays of the year, one line each.
#include "CommandArguments.h"
#include "Commands.h"
#include "DateText.h"
#include "HolidayOptions.h"
#include "ToolContext.h"

namespace Commands {

int Holidays(const TCommandArguments& args, TToolContext& context) {
    for (const TDayOff& day : HolidayOptions::Days(args, args.Positional().first()))
        context.Console().out << DateText::Show(day.day) << ' ' << day.description << '\n';
    return 0;
}

}  // namespace Commands
