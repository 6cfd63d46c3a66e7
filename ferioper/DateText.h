// Dates as the tool reads and writes them: DD/MM/AAAA (as the screen shows them) or AAAA-MM-DD.
#pragma once

#include <QDate>
#include <QString>

namespace DateText {

// An invalid date for anything that is not a real day in one of the two forms.
QDate Parse(const QString& text);
QString Show(QDate day);

}  // namespace DateText
