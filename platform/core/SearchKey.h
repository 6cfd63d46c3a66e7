// A text as a search compares it: accents and letter case aside, so that "joao" finds
// "João da Silva" and "CONCEICAO" finds "Conceição". Compatibility forms fold too ("ﬁ" is "fi").
#pragma once

#include <QString>

QString SearchKey(const QString& text);
// Whether `text` holds `wanted` once both are folded; an empty `wanted` is in every text.
bool SearchMatches(const QString& text, const QString& wanted);
