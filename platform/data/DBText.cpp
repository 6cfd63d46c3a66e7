/*
 * Copies the bound field's text into the label's caption whenever the link reports a change.
 */
#include "DBText.h"

#include "core/ClassRegistry.h"
#include "data/ComponentReference.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

KOV_REGISTER_COMPONENT(TDBText)

TDBText::TDBText(TComponent* owner) : TLabel(owner) {
    link_.OnChange = [this] { Reread(); };
    DeclareProperty("DataSource", [this](const QJsonValue& v) {
        SetDataSource(ResolveReference<TDataSource>(*this, v.toString()));
    });
    DeclareProperty("DataField", [this](const QJsonValue& v) { SetDataField(v.toString()); });
}

void TDBText::Reread() {
    const TField* field = link_.Field();
    // The null check must come before field->DataSet(); a closed dataset clears the caption so
    // that no old text lingers.
    SetCaption(field && field->DataSet()->Active() ? field->AsString() : QString());
}
