/*
 * Passes a dataset's announcements on to the attached links and then to the two events.
 * Announcements from the dataset and changes of dataset both go through DataEvent, which tells the
 * links before a handler runs. Dataset, source and links refer to each other by plain pointers, so
 * the destructor and SetDataSet undo the registration on the other side.
 */
#include "DataSource.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "data/ComponentReference.h"
#include "data/DataLink.h"
#include "data/DataSet.h"

KOV_REGISTER_COMPONENT(TDataSource)

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {
    DeclareProperty("DataSet", [this](const QJsonValue& v) {
        SetDataSet(ResolveReference<TDataSet>(*this, v.toString()));
    });
    DeclareEvent("OnStateChange", OnStateChange);
    DeclareEvent("OnDataChange", OnDataChange);
}

TDataSource::~TDataSource() {
    if (dataSet_) dataSet_->DetachDataSource(*this);
    for (TDataLink* link : links_) link->source_ = nullptr;
}

TDataSetState TDataSource::State() const {
    return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->DetachDataSource(*this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AttachDataSource(*this);
    // Swapping one browsing dataset for another still tells the links, but OnStateChange stays
    // quiet because SyncState finds the state unchanged.
    DataEvent(TDataEvent::StateChange, nullptr);
    DataEvent(TDataEvent::DataSetChange, nullptr);
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    NotifyLinks(event, field);
    if (event == TDataEvent::StateChange) {
        SyncState();
        return;
    }
    if (State() != TDataSetState::dsInactive)
        Fire(OnDataChange, this, event == TDataEvent::FieldChange ? field : nullptr);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field) {
    // A link may detach itself, or another one, while it is being told.
    const std::vector<TDataLink*> links = links_;
    // Searching links_ before using the pointer skips a link detached by an earlier one; a link
    // attached meanwhile misses this announcement.
    for (TDataLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->DataEvent(event, field);
}

void TDataSource::SyncState() {
    if (State() == announced_) return;
    // Stored before the event runs, so a handler that changes the state again is compared with
    // this state.
    announced_ = State();
    Fire(OnStateChange, this);
}

void TDataSource::AttachLink(TDataLink& link) {
    links_.push_back(&link);
}

void TDataSource::DetachLink(TDataLink& link) {
    links_.erase(std::remove(links_.begin(), links_.end(), &link), links_.end());
}
