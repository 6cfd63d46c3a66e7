// aplicar: the holidays of a year, or every day of a range with one description, written to the
// operators named.
#include "CommandArguments.h"
#include "Commands.h"
#include "DateText.h"
#include "DescriptionRule.h"
#include "HolidayOptions.h"
#include "Targets.h"

namespace Commands {

namespace {

// Longer ranges are far more likely a typing mistake than a vacation.
constexpr qint64 kMaxRangeDays = 366;

TDayOffList RangeDays(const TCommandArguments& args) {
    const QDate first = args.Day("de");
    const QDate last = args.Day("ate");
    const QString description = args.Required("descricao");
    if (last < first)
        throw EUsage(QStringLiteral("aplicar: --ate (%1) vem antes de --de (%2).")
                         .arg(DateText::Show(last), DateText::Show(first)));
    if (first.daysTo(last) >= kMaxRangeDays)
        throw EUsage(QStringLiteral("aplicar: o intervalo passa de %1 dias.").arg(kMaxRangeDays));
    if (!DescriptionRule::Fits(description))
        throw EUsage(QStringLiteral("aplicar: %1").arg(DescriptionRule::TooLong(description)));
    TDayOffList days;
    for (QDate day = first; day <= last; day = day.addDays(1)) days.append({day, description});
    return days;
}

}  // namespace

int Apply(const TCommandArguments& args, TToolContext& context) {
    const bool holidays = args.IsSet("feriados");
    if (holidays == (args.IsSet("de") || args.IsSet("ate") || args.IsSet("descricao")))
        throw EUsage(
            QStringLiteral("aplicar: informe --feriados ANO ou um intervalo (--de, --ate "
                           "e --descricao), um dos dois."));
    const TDayOffList days =
        holidays ? HolidayOptions::Days(args, args.Value("feriados")) : RangeDays(args);
    return Targets::Write(args, context, days);
}

}  // namespace Commands
