// A text edit (plain, masked, date): the layer's text, caret and selection. Qt never edits the
// line itself: keys, clicks, drags and the context menu's commands go to the layer, and the
// announcements bring the result back. A selection is offered to the desktop's primary selection,
// and the middle button pastes it, as a line edit does.
#pragma once

#include <functional>

#include "ControlWidget.h"

class QLineEdit;
class TEdit;

class TEditWidget : public TControlWidget {
public:
    TEditWidget(TEdit& edit, QWidget* parent);
    QWidget* FocusTarget() const override;

    bool MousePress(QWidget& target, QMouseEvent& event) override;
    bool MouseMove(QWidget& target, QMouseEvent& event) override;

protected:
    // For a composite widget (a spin edit) whose line edit sits inside the root widget.
    TEditWidget(TEdit& edit, QWidget* root, QLineEdit* line);

    void ApplyText() override;
    void ApplyColor() override;
    void ApplyFont() override;
    void ApplyContent() override;
    bool FocusesOnPress() const override { return true; }
    void DoubleClicked(QWidget& target, QMouseEvent& event) override;

    TEdit& Edit() const { return edit_; }
    QLineEdit& Line() const { return *line_; }

private:
    void ApplySelection();
    // The character position under a point of the target widget.
    int PositionAt(QWidget& target, const QMouseEvent& event) const;
    void ShowContextMenu(const QPoint& globalPos);
    // Runs a command on the edit as a gesture of its form.
    void Command(const std::function<void(TEdit&)>& command);

    TEdit& edit_;
    QLineEdit* line_;
};
