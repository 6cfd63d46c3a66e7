// Rows to pick one from, under their column titles, with a filter box above them: the filter's
// text narrows the list to the rows that hold it in any column, accents and letter case aside
// (core/SearchKey.h), and the first row left is the current one. Typing goes to the filter, also
// when the list has the focus (type-to-find); Up, Down, Page Up and Page Down in the filter move
// through the rows. The search list of the screens and the host's sign-in share it.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class TSearchFilterModel;

class TRowPicker : public QWidget {
    Q_OBJECT
public:
    TRowPicker(const QStringList& columns, const QList<QStringList>& rows, QWidget* parent);

    // The current row, as its index among the rows given; -1 when none is left.
    int CurrentRow() const;
    QLineEdit& Filter() const { return *filter_; }
    QTableView& Table() const { return *table_; }

signals:
    // A double click on a row (Enter is the dialog's, for its default button).
    void RowActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFirstRow();

    QStandardItemModel* model_;
    TSearchFilterModel* proxy_;
    QLineEdit* filter_;
    QTableView* table_;
};
