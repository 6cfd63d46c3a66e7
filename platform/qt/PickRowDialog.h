// The search list's picker: the rows under their column titles, above them a filter box whose
// text narrows the list to the rows that hold it in any column (letter case aside). Typing goes
// to the filter, Up and Down move through the rows, Enter, OK or a double click picks the current
// row, Escape, Cancel or closing picks none.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class TPickRowDialog : public QDialog {
    Q_OBJECT
public:
    TPickRowDialog(const QString& title, const QStringList& columns, const QList<QStringList>& rows,
                   QWidget* parent);

    // The picked row (its index among the rows given) once the dialog is accepted; -1 otherwise.
    int PickedRow() const;
    QLineEdit& Filter() const { return *filter_; }
    QTableView& Table() const { return *table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFirstRow();

    QStandardItemModel* model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* filter_;
    QTableView* table_;
};
