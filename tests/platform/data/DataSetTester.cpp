/*
 * Attaches to a dataset through a data source of its own and turns what it hears into a
 * transcript, counters and failure texts. The callbacks pass their entry to Heard before making
 * their own checks, so a failure text ends with the announcement that caused it. While the link is
 * attached or detached, attaching_ keeps state and refresh callbacks out of the record.
 */
#include "DataSetTester.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

TDataSetTester::TDataSetTester(TDataSet& dataSet)
    : dataSet_(dataSet),
      source_(std::make_unique<TDataSource>(nullptr)),
      lastState_(dataSet.State()) {
    source_->SetDataSet(&dataSet_);
    source_->OnStateChange = [this](TObject*) { ++onStateChangeRuns_; };
    // The data source starts seeing the dataset now; what the attach itself tells is no
    // announcement of the dataset.
    SetDataSource(source_.get());
    attaching_ = false;
    transcript_.clear();
    lastState_ = dataSet_.State();
    // The OnStateChange lambda does not look at attaching_, so a run during the attach is counted;
    // the counters are cleared together to keep InSync's comparison fair.
    stateChanges_ = refreshes_ = onStateChangeRuns_ = 0;
}

TDataSetTester::~TDataSetTester() {
    // Detaching happens here because source_ and the transcript are destroyed before the TDataLink
    // base.
    attaching_ = true;
    SetDataSource(nullptr);
}

QStringList TDataSetTester::InSync() const {
    QStringList all = failures_;
    if (!dataSet_.ControlsDisabled() && lastState_ != dataSet_.State())
        all << QStringLiteral("state %1 never announced (last announced %2)")
                   .arg(StateName(dataSet_.State()), StateName(lastState_));
    // Within one announcement one counter runs ahead of the other, so they are compared only at
    // the end.
    if (onStateChangeRuns_ != stateChanges_)
        all << QStringLiteral("OnStateChange ran %1 times for %2 state announcements")
                   .arg(onStateChangeRuns_)
                   .arg(stateChanges_);
    return all;
}

void TDataSetTester::Heard(const QString& entry) {
    if (attaching_) return;
    transcript_ << entry;
    if (dataSet_.ControlsDisabled()) Fail(QStringLiteral("announced while suspended"));
}

void TDataSetTester::Fail(const QString& what) {
    failures_ << QStringLiteral("%1 (after: %2)").arg(what, transcript_.join(QStringLiteral(", ")));
}

void TDataSetTester::StateChanged() {
    if (attaching_) return;
    const TDataSetState state = dataSet_.State();
    Heard(QStringLiteral("state %1").arg(StateName(state)));
    ++stateChanges_;
    // Must come before lastState_ is updated, or every announcement would look repeated.
    if (state == lastState_) Fail(QStringLiteral("state %1 announced twice").arg(StateName(state)));
    if (Active() != dataSet_.Active() || Editing() != dataSet_.Editing())
        Fail(QStringLiteral("link flags disagree with the dataset"));
    lastState_ = state;
}

void TDataSetTester::DataSetChanged() {
    if (attaching_) return;
    Heard(QStringLiteral("refresh"));
    ++refreshes_;
    if (dataSet_.RecNo() > dataSet_.RecordCount())
        Fail(QStringLiteral("cursor past the rows after a refresh"));
}

void TDataSetTester::RecordChanged(TField* field) {
    Heard(QStringLiteral("field %1").arg(field ? field->FieldName() : QStringLiteral("(none)")));
    if (!field || field->DataSet() != &dataSet_)
        Fail(QStringLiteral("field announcement without a field of this dataset"));
    if (!dataSet_.Editing()) Fail(QStringLiteral("field announced outside edit or insert"));
}
