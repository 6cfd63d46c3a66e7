// A text edit (plain, masked, date): the layer's text, caret and selection. Qt never edits the
// line itself: keys and clicks go to the layer, and the announcements bring the result back.
#pragma once

#include "ControlWidget.h"

class QLineEdit;
class TEdit;

class TEditWidget : public TControlWidget {
public:
    TEditWidget(TEdit& edit, QWidget* parent);
    QWidget* FocusTarget() const override;

protected:
    // For a composite widget (a spin edit) whose line edit sits inside the root widget.
    TEditWidget(TEdit& edit, QWidget* root, QLineEdit* line);

    void ApplyText() override;
    void ApplyColor() override;
    void ApplyFont() override;
    void ApplyContent() override;
    bool FocusesOnPress() const override { return true; }

    TEdit& Edit() const { return edit_; }
    QLineEdit& Line() const { return *line_; }

private:
    void ApplySelection();

    TEdit& edit_;
    QLineEdit* line_;
};
