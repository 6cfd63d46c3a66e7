// The search list's picker: the rows to pick from (RowPicker.h) and OK and Cancel. Enter, OK or a
// double click picks the current row; Escape, Cancel or closing picks none.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class TRowPicker;

class TPickRowDialog : public QDialog {
    Q_OBJECT
public:
    TPickRowDialog(const QString& title, const QStringList& columns, const QList<QStringList>& rows,
                   QWidget* parent);

    // The picked row (its index among the rows given) once the dialog is accepted; -1 otherwise.
    int PickedRow() const;
    TRowPicker& Picker() const { return *picker_; }

private:
    TRowPicker* picker_;
};
