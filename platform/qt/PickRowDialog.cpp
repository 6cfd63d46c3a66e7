/*
 * Lets the user pick one row from a table narrowed by a filter box. The rows sit in a source model
 * in the caller's order, and a proxy between it and the table hides those that don't match. Each
 * filter change selects the first remaining row, so Enter takes the top match. After the dialog
 * ends, PickedRow translates the table's position back to an index in the caller's list.
 */
#include "PickRowDialog.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

TPickRowDialog::TPickRowDialog(const QString& title, const QStringList& columns,
                               const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent),
      model_(new QStandardItemModel(int(rows.size()), int(columns.size()), this)),
      proxy_(new QSortFilterProxyModel(this)),
      filter_(new QLineEdit(this)),
      table_(new QTableView(this)) {
    setWindowTitle(title);
    model_->setHorizontalHeaderLabels(columns);
    // Rows may differ in length: with three columns, a row of two texts leaves its last cell
    // empty, and a fourth text is dropped.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c)
            model_->setItem(r, c, new QStandardItem(rows[r][c]));
    proxy_->setSourceModel(model_);
    // A key column of -1 matches the filter against every column.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(QStringLiteral("Filtrar por código ou nome"));
    filter_->setClearButtonEnabled(true);
    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The text is matched literally, so characters such as "." or "*" have no special meaning.
        proxy_->setFilterFixedString(text);
        SelectFirstRow();
    });

    table_->setModel(proxy_);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of stepping through its cells.
    table_->setTabKeyNavigation(false);
    // Needs the model filled and attached, as the widths come from the cell contents.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    SelectFirstRow();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(table_, &QTableView::doubleClicked, this, [this] { accept(); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(filter_);
    column->addWidget(table_);
    column->addWidget(buttons);
    resize(480, 320);
    filter_->setFocus();
}

// Also clears the current index when no row is left, so that PickedRow reports -1 even if OK is
// pressed.
void TPickRowDialog::SelectFirstRow() {
    if (proxy_->rowCount() > 0)
        table_->selectRow(0);
    else
        table_->setCurrentIndex(QModelIndex());
}

// Up and Down in the filter box move through the list, so that the keyboard never leaves it.
bool TPickRowDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // The table handles the key without getting the focus, so typing continues in the
            // filter; returning true keeps the line edit from handling it as well.
            QCoreApplication::sendEvent(table_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TPickRowDialog::PickedRow() const {
    // Cancel, Escape and a dialog not yet run all give -1, though a row is already selected.
    if (result() != QDialog::Accepted) return -1;
    const QModelIndex current = table_->currentIndex();
    // If the filter leaves source rows 3 and 7, picking the second gives proxy row 1, which maps
    // back to 7.
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}
