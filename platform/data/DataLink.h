// Data links: what a data-aware control (or a test checker) attaches to a data source to hear
// the announcements of its dataset. A link is owned by whoever uses it, not by a form.
#pragma once

#include "data/DataTypes.h"

class TDataSource;

class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return source_; }
    // Re-announces to this link alone: its state, then a refresh.
    void SetDataSource(TDataSource* source);
    // The data source's dataset; null without a data source or dataset.
    TDataSet* DataSet() const;
    // As last announced: the dataset is open; the dataset is in edit or insert state.
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }

protected:
    // On a StateChange, ActiveChanged and EditingChanged run first when those flags changed,
    // then StateChanged. A refresh runs DataSetChanged, a field written RecordChanged(field).
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void StateChanged() {}
    virtual void DataSetChanged() {}
    virtual void RecordChanged(TField* field) { (void)field; }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field);
    void UpdateState();

    TDataSource* source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
};
