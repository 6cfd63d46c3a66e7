/*
 * Turns the announcements of a data source into calls of virtual hooks, and keeps the link
 * attached to one source at a time. UpdateState compares the dataset with the flags last
 * announced, so ActiveChanged and EditingChanged run only on a real transition.
 */
#include "DataLink.h"

#include "data/DataSet.h"
#include "data/DataSource.h"

TDataLink::~TDataLink() {
    if (source_) source_->DetachLink(*this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == source_) return;
    if (source_) source_->DetachLink(*this);
    source_ = source;
    if (source_) source_->AttachLink(*this);
    // State goes first so that the refresh hook already sees the new dataset's flags.
    DataEvent(TDataEvent::StateChange, nullptr);
    DataEvent(TDataEvent::DataSetChange, nullptr);
}

TDataSet* TDataLink::DataSet() const {
    return source_ ? source_->DataSet() : nullptr;
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
    switch (event) {
        case TDataEvent::StateChange:
            UpdateState();
            StateChanged();
            break;
        case TDataEvent::DataSetChange:
            DataSetChanged();
            break;
        case TDataEvent::FieldChange:
            RecordChanged(field);
            break;
    }
}

void TDataLink::UpdateState() {
    const TDataSet* dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    const bool editing = dataSet && dataSet->Editing();
    if (active != active_) {
        // The flag is stored before the hook runs, so a hook that asks Active() gets the new
        // value.
        active_ = active;
        ActiveChanged();
    }
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}
