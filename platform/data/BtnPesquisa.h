// The search button: lists the rows of its data source's dataset for the user to pick one, and
// leaves the dataset on the row picked.
#pragma once

#include <QString>
#include <functional>

#include "controls/ButtonFlat.h"

class TDataSource;
class TDataSet;

using TBeforePesqEvent = std::function<void(TObject* Sender, bool& Continue)>;

// A click (on an enabled button) runs OnClick, then the search:
//   1. OnBeforePesq(Sender, flag), the flag passed as true; a handler that sets it false ends
//      the search there.
//   2. With no row in the dataset (closed counts as empty): EmptyError is shown as information,
//      and the search ends. A row being edited or inserted is posted first.
//   3. The rows are listed under Title through the user services' picker: one column per visible
//      field, titled by its DisplayLabel, with each row's AsString values. The cursor does not
//      move meanwhile.
//   4. When a row is picked it becomes the current row and OnAfterPesq(Sender) runs; when none
//      is, nothing more happens.
// Associate names the edit that the search fills; the button itself does not write it. F2 while
// the Associate has the focus clicks the button.
class TBtnPesquisa : public TButtonFlat {
    KOV_CLASS(TBtnPesquisa)
public:
    explicit TBtnPesquisa(TComponent* owner);

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source) { dataSource_ = source; }
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    const QString& EmptyError() const { return emptyError_; }
    void SetEmptyError(const QString& text) { emptyError_ = text; }
    TControl* Associate() const { return associate_; }
    void SetAssociate(TControl* control) { associate_ = control; }

    void Click() override;
    bool TakesShortCut(Word key, TShiftState shift) const override;
    // The search alone, without OnClick (steps 1 to 4 above).
    void Search();

    TBeforePesqEvent OnBeforePesq;
    TNotifyEvent OnAfterPesq;

private:
    // The index picked among the dataset's rows, -1 when none.
    int PickRow(const TDataSet& dataSet) const;

    TDataSource* dataSource_ = nullptr;
    QString title_;
    QString emptyError_;
    TControl* associate_ = nullptr;
};
