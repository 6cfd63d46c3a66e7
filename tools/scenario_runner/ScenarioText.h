// How the runner writes values in its reports: texts quoted and escaped as a scenario writes them,
// so that a value seen can be pasted back into the scenario.
#pragma once

#include <QString>
#include <QStringList>

// "a \"b\"" for a "b".
QString Quoted(const QString& text);
// Each text quoted, separated by blanks; "none" for an empty list.
QString QuotedList(const QStringList& texts);
// The words separated by blanks; "none" for an empty list.
QString WordList(const QStringList& words);
