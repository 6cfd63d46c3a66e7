/*
 * Turns a click into a pick from the rows of a dataset. Search asks OnBeforePesq, settles a
 * pending edit, and has PickRow turn the visible fields into a table of text for the user
 * services. The index that comes back is then made the current record before OnAfterPesq runs, so
 * that handler can read the picked row's fields directly.
 */
#include "BtnPesquisa.h"

#include <QList>
#include <QStringList>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/UserServices.h"
#include "core/WinControl.h"
#include "data/ComponentReference.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

KOV_REGISTER_COMPONENT(TBtnPesquisa)

TBtnPesquisa::TBtnPesquisa(TComponent* owner) : TButtonFlat(owner) {
    DeclareProperty("DataSource", [this](const QJsonValue& v) {
        SetDataSource(ResolveReference<TDataSource>(*this, v.toString()));
    });
    DeclareProperty("Title", [this](const QJsonValue& v) { SetTitle(v.toString()); });
    DeclareProperty("EmptyError", [this](const QJsonValue& v) { SetEmptyError(v.toString()); });
    DeclareProperty("Associate", [this](const QJsonValue& v) {
        SetAssociate(ResolveReference<TControl>(*this, v.toString()));
    });
    DeclareEvent("OnBeforePesq", OnBeforePesq);
    DeclareEvent("OnAfterPesq", OnAfterPesq);
}

void TBtnPesquisa::Click() {
    if (!EnabledInTree()) return;
    TButtonFlat::Click();
    Search();
}

void TBtnPesquisa::Search() {
    bool proceed = true;
    Fire(OnBeforePesq, this, proceed);
    if (!proceed) return;
    TDataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    TUserServices* services = Application().Services();
    if (!dataSet || dataSet->IsEmpty()) {
        if (services) services->ShowMessage(TMsgKind::Information, emptyError_);
        return;
    }
    // PickRow sizes its table by RecordCount, but during an insert ColumnValues returns one value
    // more than that. Posting first makes the two agree.
    if (dataSet->Editing()) dataSet->Post();
    const int picked = PickRow(*dataSet);
    if (picked < 0) return;
    // PickRow counts from 0 and SetRecNo from 1, so index 2 becomes record 3.
    dataSet->SetRecNo(picked + 1);
    Fire(OnAfterPesq, this);
}

int TBtnPesquisa::PickRow(const TDataSet& dataSet) const {
    TUserServices* services = Application().Services();
    if (!services) return -1;
    QStringList columns;
    QList<QStringList> rows(dataSet.RecordCount());
    for (const TField* field : dataSet.Fields()) {
        if (!field->Visible()) continue;
        columns << field->DisplayLabel();
        const QVariantList values = dataSet.ColumnValues(*field);
        for (qsizetype i = 0; i < values.size(); ++i) rows[i] << field->TextOf(values[i]);
    }
    const int picked = services->PickRow(title_, columns, rows);
    // An index outside the rows counts as no pick: with 3 rows, an answer of 3 becomes -1.
    return picked >= 0 && picked < dataSet.RecordCount() ? picked : -1;
}

bool TBtnPesquisa::TakesShortCut(Word key, TShiftState shift) const {
    const auto* edit = dynamic_cast<const TWinControl*>(associate_);
    if (edit && edit->Focused() && TShortCut{vk::F2, {}}.Matches(key, shift)) return true;
    return TButtonFlat::TakesShortCut(key, shift);
}
