// An edit with an input mask of digit positions, such as "999999999999;0; ": twelve optional
// digits, no literal characters stored, blank shown as a space. Typing accepts digits only and
// no more than the mask has positions (nor more than MaxLength); Text is what was typed, without
// trailing blanks. Text set from code is stored as given except for trailing blanks, which go.
// Without a mask the control is a plain edit.
#pragma once

#include "Edit.h"

class TMaskEdit : public TEdit {
    KOV_CLASS(TMaskEdit)
public:
    explicit TMaskEdit(TComponent* owner);

    const QString& EditMask() const { return editMask_; }
    // Only digit positions ("9" optional, "0" required) are supported; another mask character
    // is refused with EResourceError, as the mask could not be honoured.
    void SetEditMask(const QString& mask);
    // The number of digit positions; 0 without a mask.
    int MaskPositions() const { return positions_; }
    // The character shown in positions not yet typed (the mask's third field).
    QChar MaskBlank() const { return blank_; }

protected:
    bool AcceptsChar(QChar ch) const override;
    int TextLimit() const override;
    void TextChanged() override;

private:
    QString WithoutTrailingBlanks(const QString& text) const;

    QString editMask_;
    int positions_ = 0;
    QChar blank_ = QLatin1Char(' ');
    // The text last announced by OnChange.
    QString lastText_;
};
