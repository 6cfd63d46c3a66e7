// Data sources: the link between one dataset and the data-aware controls that show it. Every
// announcement of the dataset reaches the data source's links at once, then its own events.
#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Events.h"
#include "data/DataTypes.h"

class TDataLink;

class TDataSource : public TComponent {
    KOV_CLASS(TDataSource)
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    // Re-announces to the links (their state, then a refresh) and runs OnStateChange when the
    // state seen through the data source changes.
    void SetDataSet(TDataSet* dataSet);
    // The dataset's state, or inactive when there is none.
    TDataSetState State() const;

    // Runs after the links have been told, whenever State() differs from the state of the
    // previous run (a dataset closed and reopened in one action runs it twice).
    TNotifyEvent OnStateChange;
    // Runs after the links, while the dataset is open, on a refresh (Field null) or a field
    // written (that field).
    TDataChangeEvent OnDataChange;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, TField* field);
    void NotifyLinks(TDataEvent event, TField* field);
    void SyncState();
    void AttachLink(TDataLink& link);
    void DetachLink(TDataLink& link);

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState announced_ = TDataSetState::dsInactive;
};
