// The host's sign-in when no --operador is given: a list of the active operators of the general
// database to pick the session's operator from. The host is a stand-in and does not authenticate
// (docs/operations.md): picking an operator is all it takes.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

class THostSignInDialog : public QDialog {
    Q_OBJECT
public:
    // rows: code and name of each active operator, in the order shown.
    THostSignInDialog(const QList<QStringList>& rows, QWidget* parent = nullptr);

    // The code picked once the dialog is accepted; empty otherwise.
    QString PickedCode() const;
    QListWidget& List() const { return *list_; }

    // The active operators of the general database, by code; empty when it cannot be read.
    static QList<QStringList> ActiveOperators(QString& error);

private:
    QListWidget* list_;
    QList<QStringList> rows_;
};
