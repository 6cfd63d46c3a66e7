/*
 * Copies the given rows into an item model, shows them through a filtering proxy in a table, and
 * puts a line edit above it. Each edit of the text refilters the proxy and then selects the first
 * row left. An event filter on both widgets hands key presses from one to the other. The row
 * reported outside is mapped back through the proxy, so it counts in the order the rows were
 * given.
 */
#include "RowPicker.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include "core/SearchKey.h"

// Keeps the rows that hold the filter's text in any column once both are folded.
class TSearchFilterModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetWanted(const QString& text) {
        // Folded once here, as the filter pass compares it with every cell it visits.
        wanted_ = SearchKey(text);
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (wanted_.isEmpty()) return true;
        const QAbstractItemModel* source = sourceModel();
        for (int column = 0; column < source->columnCount(parent); ++column)
            if (SearchKey(source->index(row, column, parent).data().toString()).contains(wanted_))
                return true;
        return false;
    }

private:
    QString wanted_;
};

TRowPicker::TRowPicker(const QStringList& columns, const QList<QStringList>& rows, QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(int(rows.size()), int(columns.size()), this)),
      proxy_(new TSearchFilterModel(this)),
      filter_(new QLineEdit(this)),
      table_(new QTableView(this)) {
    model_->setHorizontalHeaderLabels(columns);
    // A row shorter than the titles leaves its last cells without an item, which read as empty
    // text; strings beyond the last title are dropped.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c)
            model_->setItem(r, c, new QStandardItem(rows[r][c]));
    proxy_->setSourceModel(model_);

    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(QStringLiteral("Filtrar por código ou nome"));
    filter_->setClearButtonEnabled(true);
    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->SetWanted(text);
        // Must follow the refiltering, or the selection would land on a row of the old list.
        SelectFirstRow();
    });

    table_->setModel(proxy_);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this, &TRowPicker::RowActivated);
    SelectFirstRow();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(filter_);
    column->addWidget(table_);
    setFocusProxy(filter_);
}

void TRowPicker::SelectFirstRow() {
    if (proxy_->rowCount() > 0)
        table_->selectRow(0);
    else
        table_->setCurrentIndex(QModelIndex());
}

int TRowPicker::CurrentRow() const {
    const QModelIndex current = table_->currentIndex();
    // The table counts only the rows left: if rows 2 and 5 pass the filter, the second one shown
    // is 0-based row 1 there and gives 5 here.
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

namespace {

bool MovesThroughRows(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

// A key that types something into a line edit (not a command with Ctrl or Alt).
bool Types(const QKeyEvent& key) {
    // Enter, Tab, Escape and Backspace carry control characters as text, so isPrint leaves them to
    // the table.
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// The keyboard never has to leave the filter, and typing in the list finds as it types.
bool TRowPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == filter_ && MovesThroughRows(key->key())) {
        // The event comes back through this filter with the table as its target, matches neither
        // case and reaches the table.
        QCoreApplication::sendEvent(table_, event);
        return true;
    }
    if (watched == table_ && Types(*key)) {
        // This focus reason does not select the text already there, so the forwarded character
        // adds to it instead of replacing it.
        filter_->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(filter_, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
