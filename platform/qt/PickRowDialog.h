// The search list's picker: the rows under their column titles; OK or a double click picks the
// current row, Cancel or closing picks none.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

class TPickRowDialog : public QDialog {
    Q_OBJECT
public:
    TPickRowDialog(const QString& title, const QStringList& columns, const QList<QStringList>& rows,
                   QWidget* parent);

    // The picked row once the dialog is accepted; -1 otherwise.
    int PickedRow() const;
    QTableWidget& Table() const { return *table_; }

private:
    QTableWidget* table_;
};
