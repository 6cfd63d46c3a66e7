// A checker that attaches to any dataset, in the spirit of QAbstractItemModelTester: it hears
// every announcement through its own data source and link, keeps a transcript of them, and
// records each one that is inconsistent with the dataset at that moment. A test asserts that
// Failures() stays empty and may compare Transcript() with the announcements it expects.
//
// Checked on every announcement:
//   - nothing is announced while the dataset's controls are disabled;
//   - a state announcement carries the dataset's current state, which differs from the state
//     announced before it (a repeated state is a spurious announcement), and the link's Active
//     and Editing flags agree with the dataset;
//   - a field announcement names a field of this dataset while it is in edit or insert state;
//   - a refresh leaves the cursor within the rows;
//   - the data source's OnStateChange runs exactly once per state announcement.
// InSync() adds: once the controls are enabled, the last state announced is the dataset's state
// (no state change went unannounced).
#pragma once

#include <QStringList>
#include <memory>

#include "data/DataLink.h"
#include "data/DataTypes.h"

class TDataSource;

class TDataSetTester : private TDataLink {
public:
    explicit TDataSetTester(TDataSet& dataSet);
    ~TDataSetTester() override;

    // "state dsBrowse", "refresh", "field DSFERIOPER", in the order heard.
    const QStringList& Transcript() const { return transcript_; }
    const QStringList& Failures() const { return failures_; }
    int StateChanges() const { return stateChanges_; }
    int Refreshes() const { return refreshes_; }
    void ClearTranscript() { transcript_.clear(); }
    // Failures() plus the end-of-action check described above.
    QStringList InSync() const;

private:
    void StateChanged() override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void Heard(const QString& entry);
    void Fail(const QString& what);

    TDataSet& dataSet_;
    std::unique_ptr<TDataSource> source_;
    QStringList transcript_;
    QStringList failures_;
    TDataSetState lastState_;
    bool attaching_ = true;
    int stateChanges_ = 0;
    int onStateChangeRuns_ = 0;
    int refreshes_ = 0;
};
