// Datasets, fields, data sources and data-aware controls declared in a form resource: component
// references resolved by name, events bound to the form's handlers by name, and the operator
// search working end to end as the calendar screen uses it.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "DataTestSupport.h"
#include "controls/Edit.h"
#include "core/Application.h"
#include "core/Exceptions.h"
#include "core/Form.h"
#include "data/ADOIBQuery.h"
#include "data/BtnPesquisa.h"
#include "data/ClientDataSet.h"
#include "data/DBCalendar.h"
#include "data/DBText.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/GeneralDatabase.h"
#include "robot/Robot.h"

namespace {

class TDataTestForm : public TForm {
    KOV_CLASS(TDataTestForm)
public:
    explicit TDataTestForm(TComponent* owner) : TForm(owner) {
        RegisterHandler("cdsFeriOperAfterPost", &TDataTestForm::cdsFeriOperAfterPost);
        RegisterHandler("cdsFeriOperAfterDelete", &TDataTestForm::cdsFeriOperAfterDelete);
        RegisterHandler("dtsPadraoStateChange", &TDataTestForm::dtsPadraoStateChange);
        RegisterHandler("btnOperadorBeforePesq", &TDataTestForm::btnOperadorBeforePesq);
        RegisterHandler("btnOperadorAfterPesq", &TDataTestForm::btnOperadorAfterPesq);
        Link(cdsFeriOper, "cdsFeriOper");
        Link(qryOperador, "qryOperador");
        Link(medCdOperador, "medCdOperador");
    }
    QString ResourceName() const override { return QStringLiteral("TestData"); }

    void cdsFeriOperAfterPost(TDataSet* dataSet) { log << "AfterPost " + dataSet->Name(); }
    void cdsFeriOperAfterDelete(TDataSet* dataSet) { log << "AfterDelete " + dataSet->Name(); }
    void dtsPadraoStateChange(TObject* sender) {
        log << QStringLiteral("StateChange %1 %2")
                   .arg(static_cast<TComponent*>(sender)->Name(), StateName(cdsFeriOper->State()));
    }
    void btnOperadorBeforePesq(TObject*, bool&) {
        qryOperador->Close();
        qryOperador->ParamByName("P_CDOPERADOR").SetValue(QString());
        qryOperador->ParamByName("P_TCDOPERADOR").SetValue("T");
        qryOperador->Open();
    }
    void btnOperadorAfterPesq(TObject*) {
        medCdOperador->SetText(qryOperador->FieldByName("CDOPERADOR").AsString());
    }

    TClientDataSet* cdsFeriOper = nullptr;
    TADOIBQuery* qryOperador = nullptr;
    TEdit* medCdOperador = nullptr;
    QStringList log;
};

KOV_REGISTER_COMPONENT(TDataTestForm)

class DataResource : public ::testing::Test {
protected:
    void SetUp() override { Application().CreateForm(form); }
    void TearDown() override { Application().FreeAllForms(); }
    template <class T>
    T& Find(const QString& name) {
        return *FindAs<T>(*form, name);
    }

    TRobot robot;
    TDataTestForm* form = nullptr;
};

TEST_F(DataResource, FieldsAttachToTheirDatasetInResourceOrder) {
    QStringList names;
    for (const TField* field : form->cdsFeriOper->Fields()) names << field->Name();
    EXPECT_EQ(names, QStringList({"cdsFeriOperCDOPERADOR", "cdsFeriOperDTFERIOPER",
                                  "cdsFeriOperDSFERIOPER"}));
    EXPECT_EQ(form->cdsFeriOper->FieldByName("CDOPERADOR").Size(), 12);
    EXPECT_EQ(form->qryOperador->FieldByName("NMOPERADOR").DisplayLabel(), "Nome");
    EXPECT_EQ(Find<TDataSource>("dtsPadrao").DataSet(), form->cdsFeriOper);
    EXPECT_EQ(Find<TBtnPesquisa>("btnOperador").Associate(), form->medCdOperador);
    EXPECT_EQ(Find<TBtnPesquisa>("btnOperador").DataSource(), &Find<TDataSource>("dtsOperador"));
}

TEST_F(DataResource, DatasetAndDataSourceEventsReachTheFormsHandlers) {
    form->cdsFeriOper->SetData(FeriOperPacket({Christmas(), NewYear()}));
    form->cdsFeriOper->Edit();
    form->cdsFeriOper->FieldByName("DSFERIOPER").SetAsString("Véspera");
    form->cdsFeriOper->Post();
    form->cdsFeriOper->Delete();
    EXPECT_EQ(form->log,
              QStringList({"StateChange dtsPadrao dsBrowse", "StateChange dtsPadrao dsEdit",
                           "StateChange dtsPadrao dsBrowse", "AfterPost cdsFeriOper",
                           "AfterDelete cdsFeriOper"}));
}

TEST_F(DataResource, BoundControlsShowTheLoadedDays) {
    form->cdsFeriOper->SetData(FeriOperPacket({Christmas(), NewYear()}));
    EXPECT_TRUE(Find<TDBCalendar>("dbc1").IsMarked(1));
    EXPECT_FALSE(Find<TDBCalendar>("dbc1").IsMarked(25));
    EXPECT_EQ(Find<TDBText>("dbtNome").Caption(), "Natal");
}

TEST_F(DataResource, AReferenceToAMissingComponentIsAResourceError) {
    EXPECT_THROW(Find<TDataSource>("dtsPadrao").SetPropertyFromResource("DataSet", "cdsNada"),
                 EResourceError);
    EXPECT_THROW(Find<TDBText>("dbtNome").SetPropertyFromResource("DataSource", "cdsFeriOper"),
                 EResourceError);
}

TEST_F(DataResource, TheOperatorSearchListsActiveOperatorsAndFillsTheCode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("geral.db");
    QFile(path).open(QIODevice::WriteOnly);
    dtmDBGeral::Open("sqlite:" + path);
    QSqlQuery(dtmDBGeral::Database())
        .exec(
            "CREATE TABLE OPERADOR (CDOPERADOR VARCHAR(12), NMOPERADOR VARCHAR(40), IDOPERATIVO "
            "CHAR(1))");
    QSqlQuery(dtmDBGeral::Database())
        .exec(
            "INSERT INTO OPERADOR VALUES ('000000000002', 'Bruno', 'A'), ('000000000001', 'Ana', "
            "'A'), "
            "('000000000003', 'Carla', 'I')");
    form->Show();
    robot.PickNext(1);
    robot.Click(Find<TBtnPesquisa>("btnOperador"));
    dtmDBGeral::Close();
    ASSERT_EQ(robot.PickLists().size(), 1u);
    EXPECT_EQ(robot.PickLists()[0].columns, QStringList({"Código", "Nome"}));
    EXPECT_EQ(robot.PickLists()[0].rows,
              QList<QStringList>({{"000000000001", "Ana"}, {"000000000002", "Bruno"}}));
    EXPECT_EQ(form->medCdOperador->Text(), "000000000002");
    EXPECT_EQ(robot.Failures(), QStringList());
}

}  // namespace
