// The form every controls test runs on, built from forms/ControlsTest.form.json. Its handlers
// write one golden transcript ("dbc1 change", "rbtExcluir click").
#pragma once

#include <QStringList>
#include <ostream>

#include "QtPrinters.h"
#include "core/Form.h"

class TControlsForm : public TForm {
    KOV_CLASS(TControlsForm)
public:
    explicit TControlsForm(TComponent* owner);
    QString ResourceName() const override { return QStringLiteral("ControlsTest"); }

    template <class T>
    T& Get(const char* name) const {
        return *FindAs<T>(*this, QString::fromLatin1(name));
    }

    // Everything the handlers noted since the last call.
    QStringList TakeTranscript();

private:
    void Note(TObject* sender, const char* what);
    void Changed(TObject* sender) { Note(sender, "change"); }
    void Clicked(TObject* sender) { Note(sender, "click"); }
    void DblClicked(TObject* sender) { Note(sender, "dblclick"); }
    void Entered(TObject* sender) { Note(sender, "enter"); }
    void Exited(TObject* sender) { Note(sender, "exit"); }
    void KeyDowned(TObject* sender, Word& key, TShiftState shift);
    // The date edit's exit rejects a text that is no date, as the dialogs' exit handlers do.
    void DateExit(TObject* sender);

    QStringList transcript_;
};
