/*
 * Shows the layer's text, caret and selection in a QLineEdit and turns mouse input into commands
 * on the edit. The handlers do not change the line themselves: they work out a character position,
 * Command runs the change as a gesture of the form, and a later Refresh copies the outcome back
 * through ApplyText or ApplyContent. Both end in ApplySelection, so the line's caret follows the
 * edit's.
 */
#include "EditWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "Appearance.h"
#include "controls/Edit.h"
#include "core/Form.h"
#include "core/UserInput.h"

TEditWidget::TEditWidget(TEdit& edit, QWidget* parent)
    : TEditWidget(edit, nullptr, new QLineEdit(parent)) {}

TEditWidget::TEditWidget(TEdit& edit, QWidget* root, QLineEdit* line)
    : TControlWidget(edit, root ? root : line), edit_(edit), line_(line) {
    // Without a root the line is itself the bound widget. With one, the base constructor has set
    // up the root alone, so the line needs the same focus, menu, drop and input method settings of
    // its own.
    line_->setFocusPolicy(Qt::NoFocus);
    line_->setContextMenuPolicy(Qt::NoContextMenu);
    line_->setAcceptDrops(false);
    line_->setDragEnabled(false);
    line_->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The designed fields are only as wide as their text: the frame takes what margins would.
    line_->setTextMargins(0, 0, 0, 0);
}

QWidget* TEditWidget::FocusTarget() const {
    return line_;
}

void TEditWidget::ApplyText() {
    line_->setText(edit_.Text());
    // setText moves the cursor to the end and drops the selection, so both are restored
    // afterwards.
    ApplySelection();
}

void TEditWidget::ApplySelection() {
    const int start = edit_.SelStart();
    const int length = edit_.SelLength();
    // Qt puts the cursor at the far end of a selection, so a negative length leaves it at the
    // start: SelStart 2 and SelLength 3 with CaretAtStart become setSelection(5, -3), caret at 2.
    if (length == 0)
        line_->setCursorPosition(start);
    else if (edit_.CaretAtStart())
        line_->setSelection(start + length, -length);
    else
        line_->setSelection(start, length);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (length > 0 && clipboard->supportsSelection())
        clipboard->setText(edit_.SelText(), QClipboard::Selection);
}

void TEditWidget::ApplyColor() {
    QtAppearance::SetPaletteColor(*line_, QPalette::Base, edit_.Color());
}

void TEditWidget::ApplyFont() {
    line_->setFont(ZoomedFont());
    QtAppearance::SetPaletteColor(*line_, QPalette::Text, edit_.Font().Color());
}

void TEditWidget::ApplyContent() {
    line_->setFrame(edit_.Ctl3D());
    ApplySelection();
}

int TEditWidget::PositionAt(QWidget& target, const QMouseEvent& event) const {
    // The event counts from the target, which may be the root of a composite widget; mapFrom needs
    // the target to be the line or one of its ancestors.
    const QPoint point = line_->mapFrom(&target, event.position().toPoint());
    return line_->cursorPositionAt(point);
}

// Captures the edit and a copy of the command, not this, since the binding may be freed during the
// gesture. An edit without a parent form ignores the command.
void TEditWidget::Command(const std::function<void(TEdit&)>& command) {
    TEdit* edit = &edit_;
    if (TForm* form = edit->ParentForm())
        UserInput::Gesture(*form, [edit, command] { command(*edit); });
}

// A press focuses the edit (as any press) and then places the caret where it was aimed, Shift
// extending the selection; the right button opens the context menu, the middle one pastes the
// primary selection there.
bool TEditWidget::MousePress(QWidget& target, QMouseEvent& event) {
    if (&target != line_ && &target != Widget()) return TControlWidget::MousePress(target, event);
    const Qt::MouseButton button = event.button();
    if (button == Qt::LeftButton || button == Qt::MiddleButton || button == Qt::RightButton) {
        TEdit* edit = &edit_;
        // A failed focus call ends the press before the edit is read again; the next line catches
        // a focus that was granted but has already moved on.
        if (!edit->Focused() && !UserInput::FocusByMouse(*edit)) return true;
        if (!edit->Focused()) return true;
    }
    const int position = PositionAt(target, event);
    if (button == Qt::LeftButton) {
        const bool extend = event.modifiers().testFlag(Qt::ShiftModifier);
        Command([position, extend](TEdit& edit) { edit.MoveCaret(position, extend); });
    } else if (button == Qt::MiddleButton) {
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        Command([position, text](TEdit& edit) {
            edit.SetSelStart(position);
            edit.PasteText(text);
        });
    } else if (button == Qt::RightButton) {
        ShowContextMenu(event.globalPosition().toPoint());
    }
    return true;
}

bool TEditWidget::MouseMove(QWidget& target, QMouseEvent& event) {
    if (!event.buttons().testFlag(Qt::LeftButton) || !edit_.Focused()) return true;
    const int position = PositionAt(target, event);
    // Moves within the same character start no gesture.
    if (position != edit_.CaretPos())
        Command([position](TEdit& edit) { edit.MoveCaret(position, true); });
    return true;
}

// A double click selects the word under the pointer.
void TEditWidget::DoubleClicked(QWidget& target, QMouseEvent& event) {
    const int position = PositionAt(target, event);
    const QString text = edit_.Text();
    // Only white space ends a word. In "ab cde f" a position of 4 grows to start 3 and end 6,
    // which selects "cde"; between two spaces start and end stay equal and nothing is selected.
    int start = position;
    int end = position;
    while (start > 0 && !text[start - 1].isSpace()) --start;
    while (end < text.size() && !text[end].isSpace()) ++end;
    Command([start, end](TEdit& edit) {
        edit.SetSelStart(start);
        edit.MoveCaret(end, true);
    });
}

// The texts are Qt's own, in the language of the translations the host loads.
void TEditWidget::ShowContextMenu(const QPoint& globalPos) {
    const bool selected = edit_.SelLength() > 0;
    const bool editable = !edit_.ReadOnly();
    const bool pasteable = !QGuiApplication::clipboard()->text().isEmpty();
    QMenu menu(line_);
    menu.setObjectName(QStringLiteral("editContextMenu"));
    struct TEntry {
        const char* text;
        QKeySequence::StandardKey key;
        bool enabled;
        std::function<void(TEdit&)> command;
    };
    const TEntry entries[] = {
        {"Cu&t", QKeySequence::Cut, selected && editable, [](TEdit& e) { e.CutToClipboard(); }},
        {"&Copy", QKeySequence::Copy, selected, [](TEdit& e) { e.CopyToClipboard(); }},
        {"&Paste", QKeySequence::Paste, pasteable && editable,
         [](TEdit& e) { e.PasteFromClipboard(); }},
        {"Delete", QKeySequence::UnknownKey, selected && editable,
         [](TEdit& e) { e.ClearSelection(); }},
        {"Select All", QKeySequence::SelectAll, !edit_.Text().isEmpty(),
         [](TEdit& e) { e.SelectAll(); }},
    };
    for (const TEntry& entry : entries) {
        if (entry.key == QKeySequence::SelectAll) menu.addSeparator();
        // The strings are lookup keys in Qt's QLineEdit context; a changed one would no longer
        // find its translation.
        QAction* action = menu.addAction(QCoreApplication::translate("QLineEdit", entry.text));
        if (entry.key != QKeySequence::UnknownKey) action->setShortcut(QKeySequence(entry.key));
        action->setEnabled(entry.enabled);
        const std::function<void(TEdit&)> command = entry.command;
        QObject::connect(action, &QAction::triggered, line_, [this, command] { Command(command); });
    }
    menu.exec(globalPos);
}
