// Qt's own English words, which must never show in what a program writes for its user (its help
// and its command-line errors): the ones found in the text, none when it is all Portuguese.
#pragma once

#include <QString>
#include <QStringList>

QStringList QtEnglishIn(const QString& text);
