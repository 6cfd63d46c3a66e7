// What the layer asks of whoever faces the user: the Qt view in the host, the robot in tests.
// Messages, questions, the search list's picker and the busy animation are services, not forms:
// using them activates or deactivates no form.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TForm;

enum class TMsgKind { Error, Warning, Information };
// The dialog types of the host's message dialogs (3 is a confirmation question).
enum class TMsgDlgType { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

class TUserServices {
public:
    virtual ~TUserServices() = default;

    virtual void ShowMessage(TMsgKind kind, const QString& text) = 0;
    // Returns the 1-based index of the button chosen, 0 when closed without an answer.
    virtual int Ask(const QString& text, TMsgDlgType type, const QStringList& buttons) = 0;
    // Lists rows under a title for a pick; returns the picked row's index, -1 when none was picked.
    virtual int PickRow(const QString& title, const QStringList& columns,
                        const QList<QStringList>& rows) = 0;
    // The busy animation over a form; starts and stops pair up and nest (see Showavi).
    virtual void BusyStarted(TForm* over, int kind) = 0;
    virtual void BusyStopped() = 0;
    // A call is making its lost connection again: the running animation shows "Conectando..."
    // from true to false, without a start of its own.
    virtual void BusyConnecting(bool /*connecting*/) {}
    virtual void ShowHelp(const QString& helpFile, int topic) = 0;
    // The clipboard that the edits copy to and paste from. Without a desktop it is a text held
    // here, so that the robot and the view take the same paths.
    virtual QString ClipboardText() const { return clipboard_; }
    virtual void SetClipboardText(const QString& text) { clipboard_ = text; }

private:
    QString clipboard_;
};
