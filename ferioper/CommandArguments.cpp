/*
 * Turns a command's raw arguments into checked values. The constructor parses them and checks the
 * options and the positional count; the other methods then read from the finished parser and
 * convert on demand. Each refusal raises EUsage with the command's name in front of the reason.
 */
#include "CommandArguments.h"

#include "DateText.h"
#include "NationalHolidays.h"

QCommandLineOption ToOption(const TOptionSpec& option) {
    return QCommandLineOption(QString::fromLatin1(option.name),
                              QString::fromUtf8(option.description),
                              QString::fromLatin1(option.value));
}

TCommandArguments::TCommandArguments(const QString& command,
                                     const std::vector<TOptionSpec>& options, int minPositional,
                                     int maxPositional, const QStringList& arguments)
    : command_(command) {
    for (const TOptionSpec& option : options) parser_.addOption(ToOption(option));
    // The parser takes the first entry for the program's name and skips it, so the command stands
    // in front. Unlike process, parse reports a failure without ending the program.
    if (!parser_.parse(QStringList{command} + arguments)) {
        const QStringList unknown = parser_.unknownOptionNames();
        if (unknown.isEmpty())
            throw EUsage(QStringLiteral("%1: falta o valor de uma opção.").arg(command));
        throw EUsage(QStringLiteral("%1: opção desconhecida: --%2").arg(command, unknown.first()));
    }
    positional_ = parser_.positionalArguments();
    if (positional_.size() < minPositional)
        throw EUsage(QStringLiteral("%1: faltam argumentos.").arg(command));
    if (positional_.size() > maxPositional)
        throw EUsage(QStringLiteral("%1: argumento inesperado: %2")
                         .arg(command, positional_.at(maxPositional)));
}

QStringList TCommandArguments::List(const char* name) const {
    QStringList items;
    // Repeated options and commas mix: "1, 2" and then "3" give 1, 2 and 3.
    for (const QString& value : parser_.values(QLatin1String(name)))
        for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items << item.trimmed();
    return items;
}

int TCommandArguments::Year(const QString& text, int first) const {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    // copiar passes 100 as first, so 99 is refused and 100 accepted; text that is no integer fails
    // through ok.
    if (!ok || year < first || year > NationalHolidays::kLastYear)
        throw EUsage(QStringLiteral("%1: ano inválido: %2 (de %3 a %4).")
                         .arg(command_, text)
                         .arg(first)
                         .arg(NationalHolidays::kLastYear));
    return year;
}

QDate TCommandArguments::Day(const char* name) const {
    // Required raises first when the option is absent, so the message below concerns a date that
    // was typed.
    const QDate day = DateText::Parse(Required(name));
    if (!day.isValid())
        throw EUsage(QStringLiteral("%1: data inválida em --%2: %3 (use DD/MM/AAAA ou AAAA-MM-DD).")
                         .arg(command_, QLatin1String(name), Value(name)));
    return day;
}

QString TCommandArguments::Required(const char* name) const {
    // Tests presence only, so an option given an empty value passes.
    if (!IsSet(name))
        throw EUsage(QStringLiteral("%1: falta --%2.").arg(command_, QLatin1String(name)));
    return Value(name);
}
