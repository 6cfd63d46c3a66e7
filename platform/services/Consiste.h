// Unit Consiste: the validation and conversion helpers every form of the module uses.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/DateTime.h"

class TWinControl;

namespace Consiste {

// Shows the text once as an error (through the application's services, or as a warning on the
// log when there are none). With abortAction (every caller passes True) it then ends the action
// with a silent EAbort, so the input boundary shows nothing more; with False it returns.
void MensErro(const QString& text, bool abortAction = true);

// True for an empty text and for a text of blanks only (any white space counts as a blank).
bool EmptyString(const QString& text);

// The code as table OPERADOR stores it: blanks trimmed, then zeros added on the left up to width.
// An empty (or blank) text stays empty; a text already longer than width is returned trimmed and
// otherwise unchanged, so that a validation can still see it is too long.
QString Ajusta(const QString& text, int width);

// "Domingo" to "Sábado" for the date's weekday; "" for no date (the value 0, what an empty date
// edit gives).
QString NomeSemana(TDateTime date);

// Sets Enabled of each control placed directly in the container. Controls nested deeper keep
// their own Enabled: a disabled parent already makes them unusable, and on re-enabling they come
// back exactly as they were.
void SetChildEnabled(TWinControl* container, bool enabled);

// Checks a remote method's result, {"status": {"ok": bool, "message": text}, "packet": {...}?}.
// On a failure status it raises ERemoteError with the server's message when raiseOnFailure (every
// caller passes True), or returns an empty object otherwise. On success it returns the packet, or
// an empty object when the result carries none. A result that is not of that shape always raises.
// The number is part of the call's shape and has no effect; callers pass 0.
QJsonObject CheckResultServ(const QJsonValue& result, bool raiseOnFailure = true, int reserved = 0);

}  // namespace Consiste
