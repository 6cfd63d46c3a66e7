// A date edit, in the spirit of the mask "!99/99/9999;1;_": typed digits fill "dd/mm/yyyy", the
// slashes going in by themselves as the third and fifth digits arrive (a typed "/" is taken
// where a slash belongs). The text is empty while nothing is typed; an empty text means no date.
// While the text is a valid date it is drawn in ValidDateColor, otherwise in the window-text
// colour. NomeSemana lists the weekday names, Sunday first.
#pragma once

#include <QStringList>

#include "Edit.h"
#include "core/DateTime.h"

class TDateEditPlus : public TEdit {
    KOV_CLASS(TDateEditPlus)
public:
    explicit TDateEditPlus(TComponent* owner);

    // Whether GetDate keeps the time of day of a date set with SetDate; typed dates have none.
    bool SaveTime() const { return saveTime_; }
    void SetSaveTime(bool v) { saveTime_ = v; }
    TColor ValidDateColor() const { return validDateColor_; }
    void SetValidDateColor(TColor color);
    const QStringList& NomeSemana() const { return nomeSemana_; }
    void SetNomeSemana(const QStringList& names) { nomeSemana_ = names; }

    // A whole "dd/mm/yyyy" naming a real day.
    bool IsValidDate() const;
    bool IsEmpty() const { return Text().trimmed().isEmpty(); }

    // The date of the text: 0 when the text is empty; the day, plus the kept time of day when
    // SaveTime is on. A text that is not a valid date raises the message of CheckValidDate.
    TDateTime GetDate() const;
    // Writes the date as text from code (OnChange runs as for any text change).
    void SetDate(TDateTime date);
    // An empty text passes. Any other text that is not a valid date ends the action: the focus
    // goes back to the edit (when it can take it) and EConvertError carries the message
    // "\"<text>\" não é uma data válida.", which the input boundary shows once.
    void CheckValidDate();

    // The name in NomeSemana of the date's weekday; "" for no date (0) or a missing name.
    QString WeekdayName(TDateTime date) const;

    void HandleChar(QChar key) override;

protected:
    int TextLimit() const override { return 10; }
    bool AcceptsChar(QChar ch) const override;
    // A pasted date keeps the pattern: "dd/mm/yyyy" or a beginning of it.
    bool AcceptsText(const QString& text) const override;
    void TextChanged() override;
    void Loaded() override { UpdateColor(); }

private:
    QString InvalidDateMessage() const;
    void UpdateColor();

    bool saveTime_ = false;
    TColor validDateColor_ = clWindowText;
    QStringList nomeSemana_;
    // The time of day of the date last set with SetDate; typing drops it.
    TDateTime time_ = 0;
};
