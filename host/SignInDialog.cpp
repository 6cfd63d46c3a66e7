/*
 * Turns rows of code and name into a pick list and hands back the code of the chosen row.
 * ActiveOperators reads such rows from the general database, the constructor lists them in the
 * order given, and PickedCode maps the current list row back to rows_ by index. The list must stay
 * in step with rows_: sorting it alone would return another operator's code.
 */
#include "SignInDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "HostWindow.h"
#include "data/GeneralDatabase.h"

THostSignInDialog::THostSignInDialog(const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), rows_(rows) {
    setWindowTitle(QStringLiteral("Entrar - %1").arg(THostWindow::Title()));
    setObjectName(QStringLiteral("signIn"));
    auto* label = new QLabel(QStringLiteral("&Operador da sessão:"), this);
    label->setBuddy(list_);
    for (const QStringList& row : rows)
        list_->addItem(QStringLiteral("%1 - %2").arg(row.value(0), row.value(1)));
    // With no rows nothing becomes current and OK stays disabled, which leaves only Cancel.
    if (!rows.isEmpty()) list_->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!rows.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(list_);
    column->addWidget(buttons);
    resize(420, 300);
    list_->setFocus();
}

QString THostSignInDialog::PickedCode() const {
    // A cancelled dialog still has a current row, so the result is checked before the list.
    if (result() != QDialog::Accepted) return QString();
    const int row = list_->currentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].value(0) : QString();
}

QList<QStringList> THostSignInDialog::ActiveOperators(QString& error) {
    QList<QStringList> rows;
    QSqlQuery query(dtmDBGeral::Database());
    if (!query.exec(QStringLiteral("SELECT CDOPERADOR, NMOPERADOR FROM OPERADOR "
                                   "WHERE IDOPERATIVO = 'A' ORDER BY CDOPERADOR"))) {
        // An empty list alone could also mean no active operators; the error text marks a failed
        // query.
        error = QStringLiteral("Não foi possível ler os operadores no banco de dados geral: %1")
                    .arg(query.lastError().text());
        return rows;
    }
    while (query.next()) rows << QStringList{query.value(0).toString(), query.value(1).toString()};
    return rows;
}
