// A read-only query on the general database (dtmDBGeral). Open runs the SQL as a prepared
// statement with every parameter bound and fetches all rows into memory (a client-side cursor).
#pragma once

#include <QStringList>
#include <vector>

#include "data/DataSet.h"
#include "data/Param.h"

// Resource: "SQL": ["SELECT", "  A, B", ...] (one line each), "Params": [{"Name": "P_X",
// "DataType": "ftString"}, ...]; the fields are declared as components whose DataSet names the
// query. Result columns are matched to fields by name without regard to case (PostgreSQL folds
// unquoted names to lower case); a column without a field is ignored.
class TADOIBQuery : public TDataSet {
    KOV_CLASS(TADOIBQuery)
public:
    explicit TADOIBQuery(TComponent* owner);

    const QStringList& SQL() const { return sql_; }
    // The text of a closed query only; EDatabaseError while open.
    void SetSQL(const QStringList& lines);

    std::vector<TParam>& Params() { return params_; }
    TParam* FindParam(const QString& name);
    // EDatabaseError when the query declares no such parameter.
    TParam& ParamByName(const QString& name);

protected:
    // EDatabaseError naming the query and the driver's reason when the statement fails.
    void OpenCursor() override;
    bool ReadOnly() const override { return true; }

private:
    void SetParamsFromResource(const QJsonValue& value);

    QStringList sql_;
    std::vector<TParam> params_;
};
