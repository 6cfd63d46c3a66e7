/*
 * Lets the user choose the session's operator from a list that can be filtered. ActiveOperators
 * reads the code and name pairs, the constructor shows them in a row picker, and PickedCode turns
 * the picked row back into a code once the dialog has been accepted. The picker's row number
 * serves as an index into rows_, so both are built from the same list.
 */
#include "SignInDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "HostWindow.h"
#include "data/GeneralDatabase.h"
#include "qt/RowPicker.h"

THostSignInDialog::THostSignInDialog(const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent),
      picker_(new TRowPicker({QStringLiteral("Código"), QStringLiteral("Nome")}, rows, this)),
      rows_(rows) {
    setWindowTitle(QStringLiteral("Entrar - %1").arg(THostWindow::Title()));
    setObjectName(QStringLiteral("signIn"));
    auto* label = new QLabel(QStringLiteral("&Operador da sessão:"), this);
    // The label's mnemonic, Alt+O, moves the focus to the picker only because the picker is its
    // buddy.
    label->setBuddy(picker_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("Entrar"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Nothing to pick, nothing to accept: the filter may leave no row.
    const auto followPick = [this, ok] { ok->setEnabled(picker_->CurrentRow() >= 0); };
    // textChanged fires only on a change, so the first state is set by hand; otherwise an empty
    // list would open with the button enabled.
    followPick();
    connect(&picker_->Filter(), &QLineEdit::textChanged, this, followPick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(picker_, &TRowPicker::RowActivated, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(picker_);
    column->addWidget(buttons);
    resize(420, 300);
    picker_->setFocus();
}

QString THostSignInDialog::PickedCode() const {
    // The result stays Rejected until accept runs, so a cancelled dialog gives an empty code even
    // with a row selected.
    if (result() != QDialog::Accepted) return QString();
    const int row = picker_->CurrentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].value(0) : QString();
}

// An empty list can mean that no operator is active or that the query failed; only a failure
// writes to error.
QList<QStringList> THostSignInDialog::ActiveOperators(QString& error) {
    QList<QStringList> rows;
    QSqlQuery query(dtmDBGeral::Database());
    if (!query.exec(QStringLiteral("SELECT CDOPERADOR, NMOPERADOR FROM OPERADOR "
                                   "WHERE IDOPERATIVO = 'A' ORDER BY CDOPERADOR"))) {
        error = QStringLiteral("Não foi possível ler os operadores no banco de dados geral: %1")
                    .arg(query.lastError().text());
        return rows;
    }
    while (query.next()) rows << QStringList{query.value(0).toString(), query.value(1).toString()};
    return rows;
}
