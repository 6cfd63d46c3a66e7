/*
 * Carries out one writing command, operator by operator. Run hands each code to RunOne, which
 * reads the stored days, plans the difference, saves it unless simulating, and prints the result;
 * Summarise then prints the totals. A refusal is counted and the run goes on, while an exception
 * ends it and leads to ReportInterruption. The counters, the warned days and sending_ are never
 * reset by Run, so an object serves for a single run.
 */
#include "WriteRun.h"

#include <QMap>

#include "DateText.h"
#include "ProgressBar.h"
#include "RemoteCalendar.h"
#include "core/Exceptions.h"

namespace {

// The years the screen's year field offers as the program is installed (the resource module
// shipped beside the package widens the form's own 2020 to 2099); days outside them are stored but
// never shown there.
constexpr int kScreenFirstYear = 1990;
constexpr int kScreenLastYear = 2099;

}  // namespace

TWriteRun::TWriteRun(TRemoteCalendar& calendar, TConsole& console, TWriteMode mode)
    : calendar_(calendar), console_(console), mode_(mode) {}

bool TWriteRun::Run(const QStringList& operators, const TDayOffList& wanted,
                    const QStringList& notes) {
    TProgressBar bar(console_.err, operators.size(), console_.errIsTerminal);
    qsizetype done = 0;
    try {
        for (const QString& code : operators) {
            // The bar is taken off before RunOne prints, and the output is flushed before the bar
            // is drawn again, so that report lines and bar do not mix on a terminal.
            bar.Clear();
            RunOne(code, wanted);
            // Counts operators whose RunOne returned, a refused one included; an exception skips
            // this line, so done is also the index of the operator that failed.
            ++done;
            console_.out.flush();
            bar.Advance();
        }
    } catch (const Exception& e) {
        // What was written before the failure stays written; say how much, and for whom.
        bar.Clear();
        Summarise(notes);
        ReportInterruption(e.Message(), operators, done);
        return false;
    }
    bar.Clear();
    Summarise(notes);
    // Operators with nothing to include do not make the run fail; only refusals do.
    return operatorsFailed_ == 0;
}

// Takes sending_ to tell the two kinds of failure apart. With operators A, B, C and done = 1, a
// failure while saving B lists A as finished, B as in doubt and C as not begun. If it came while
// B's days were being read, sending_ is empty and both B and C are listed as not begun.
void TWriteRun::ReportInterruption(const QString& reason, const QStringList& operators,
                                   qsizetype done) {
    const QStringList finished = operators.mid(0, done);
    // An operator whose save got no answer may have been stored or not; one whose days were
    // still being read had nothing sent.
    const qsizetype notBegun = sending_.isEmpty() ? done : done + 1;
    const auto list = [](const QStringList& codes) {
        return codes.isEmpty() ? QStringLiteral("nenhum") : codes.join(QStringLiteral(", "));
    };
    console_.err << QStringLiteral("A execução foi interrompida: %1\n").arg(reason)
                 << QStringLiteral("Operadores concluídos: %1.\n").arg(list(finished));
    if (!sending_.isEmpty())
        console_.err << QStringLiteral(
                            "Operador em dúvida (a gravação pode ter sido feita ou não): %1.\n")
                            .arg(sending_);
    console_.err
        << QStringLiteral("Operadores não iniciados: %1.\n").arg(list(operators.mid(notBegun)))
        << QStringLiteral(
               "Executar o mesmo comando de novo é seguro: os dias já cadastrados são "
               "mantidos, e cada dia é gravado uma vez só.\n")
        << Qt::flush;
}

void TWriteRun::RunOne(const QString& code, const TDayOffList& wanted) {
    const TOperatorPlan plan = TOperatorPlan::For(code, calendar_.Days(code), wanted);
    if (!plan.included.isEmpty()) {
        WarnOutsideScreen(plan.included);
        if (mode_ == TWriteMode::Write) {
            // Set just around the save. When Include throws, the clear below is skipped, and the
            // code left here is what marks this operator as in doubt.
            sending_ = code;
            const std::optional<QString> refusal = calendar_.Include(code, plan.included);
            sending_.clear();
            // A returned reason means that the server answered and stored nothing, so there is no
            // doubt and the next operator can proceed.
            if (refusal) {
                console_.err
                    << QStringLiteral("Operador %1: nada foi gravado: %2\n").arg(code, *refusal)
                    << Qt::flush;
                ++operatorsFailed_;
                // Leaves before the counters and the report, so neither the included nor the kept
                // days of a refused operator appear in the totals.
                return;
            }
        }
        // Reached in simulation as well, where it counts the operators that would change; one
        // whose days are all stored already is not counted.
        ++operatorsTouched_;
    }
    daysIncluded_ += static_cast<int>(plan.included.size());
    daysKept_ += static_cast<int>(plan.kept.size());
    Report(plan);
}

void TWriteRun::Report(const TOperatorPlan& plan) {
    const QString verb =
        mode_ == TWriteMode::Write ? QStringLiteral("incluído") : QStringLiteral("a incluir");
    // Keyed by date so that included and kept days come out as one list in calendar order,
    // whichever list they came from.
    QMap<QDate, QString> lines;
    for (const TDayOff& day : plan.included)
        lines.insert(day.day, QStringLiteral("%1: %2").arg(verb, day.description));
    for (const TKeptDay& kept : plan.kept)
        lines.insert(kept.stored.day,
                     QStringLiteral("mantido (já cadastrado: %1)").arg(kept.stored.description));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        console_.out << QStringLiteral("%1 %2 %3\n").arg(plan.code, DateText::Show(it.key()), *it);
}

void TWriteRun::WarnOutsideScreen(const TDayOffList& days) {
    QStringList unseen;
    for (const TDayOff& day : days) {
        const int year = day.day.year();
        // Both limits are inside the range: a day in 2099 passes silently, one in 2100 is warned
        // about. As warned_ lasts the whole run, a day shared by many operators is named only for
        // the first.
        if ((year >= kScreenFirstYear && year <= kScreenLastYear) || warned_.contains(day.day))
            continue;
        warned_.insert(day.day);
        unseen << DateText::Show(day.day);
    }
    if (unseen.isEmpty()) return;
    console_.err << QStringLiteral(
                        "Aviso: dias fora dos anos que a tela mostra (%1 a %2), %3 "
                        "mesmo assim: %4.\n")
                        .arg(kScreenFirstYear)
                        .arg(kScreenLastYear)
                        .arg(mode_ == TWriteMode::Write ? QStringLiteral("gravados")
                                                        : QStringLiteral("que seriam gravados"))
                        .arg(unseen.join(QStringLiteral(", ")))
                 << Qt::flush;
}

// Also called after an interruption, when the totals cover only the operators handled before it.
// The final full stop is written last because the failures and notes extend the same sentence.
void TWriteRun::Summarise(const QStringList& notes) {
    if (mode_ == TWriteMode::Simulate)
        console_.out << QStringLiteral("Simulação: nada foi gravado.\n");
    console_.out << QStringLiteral(
                        "Resumo: operadores afetados: %1; dias incluídos: %2; dias "
                        "mantidos: %3")
                        .arg(operatorsTouched_)
                        .arg(daysIncluded_)
                        .arg(daysKept_);
    if (operatorsFailed_ > 0)
        console_.out << QStringLiteral("; operadores com falha: %1").arg(operatorsFailed_);
    for (const QString& note : notes) console_.out << "; " << note;
    console_.out << ".\n" << Qt::flush;
}
