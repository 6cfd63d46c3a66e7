/*
 * Turns the events of the form's controls into lines of text that the tests compare. The
 * constructor binds handler names to methods, the handlers append to the shared transcript_
 * through Note, and TakeTranscript hands over the lines and leaves the list empty.
 */
#include "ControlsForm.h"

#include "controls/DateEditPlus.h"

TControlsForm::TControlsForm(TComponent* owner) : TForm(owner) {
    RegisterHandler("Changed", &TControlsForm::Changed);
    RegisterHandler("Clicked", &TControlsForm::Clicked);
    RegisterHandler("DblClicked", &TControlsForm::DblClicked);
    RegisterHandler("Entered", &TControlsForm::Entered);
    RegisterHandler("Exited", &TControlsForm::Exited);
    RegisterHandler("KeyDowned", &TControlsForm::KeyDowned);
    RegisterHandler("DateExit", &TControlsForm::DateExit);
}

QStringList TControlsForm::TakeTranscript() {
    QStringList taken;
    taken.swap(transcript_);
    return taken;
}

void TControlsForm::Note(TObject* sender, const char* what) {
    transcript_ << static_cast<TComponent*>(sender)->Name() + " " + QLatin1String(what);
}

void TControlsForm::KeyDowned(TObject* sender, Word& key, TShiftState) {
    // The Latin-1 buffer is a temporary that lives until the end of this statement, so its pointer
    // stays valid while Note copies the text.
    Note(sender, QStringLiteral("key %1").arg(key).toLatin1().constData());
}

void TControlsForm::DateExit(TObject* sender) {
    // Noted before the check, so the exit is in the transcript even when the date is rejected.
    Note(sender, "exit");
    static_cast<TDateEditPlus*>(sender)->CheckValidDate();
}
