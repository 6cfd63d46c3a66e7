// The host's sign-in when no --operador is given: the active operators of the general database to
// pick the session's operator from, with the search list's filter and type-to-find (RowPicker.h).
// The host is a stand-in and does not authenticate (docs/operations.md): picking an operator is
// all it takes.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class TRowPicker;

class THostSignInDialog : public QDialog {
    Q_OBJECT
public:
    // rows: code and name of each active operator, in the order shown.
    THostSignInDialog(const QList<QStringList>& rows, QWidget* parent = nullptr);

    // The code picked once the dialog is accepted; empty otherwise.
    QString PickedCode() const;
    TRowPicker& Picker() const { return *picker_; }

    // The active operators of the general database, by code; empty when it cannot be read.
    static QList<QStringList> ActiveOperators(QString& error);

private:
    TRowPicker* picker_;
    QList<QStringList> rows_;
};
