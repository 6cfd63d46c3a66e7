// Value types of the data layer: dataset states, the announcements a dataset makes to its data
// sources, field types, and the dataset events.
#pragma once

#include <functional>

class TDataSet;
class TField;
class TObject;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What a dataset announces to its data sources, and they to their links.
enum class TDataEvent {
    StateChange,  // the dataset's state changed (or, on resume, differs from before the suspension)
    DataSetChange,  // rows, the current row or the whole content changed: redisplay everything
    FieldChange,    // one field of the row being edited or inserted was written
};

enum class TFieldType { ftUnknown, ftString, ftDateTime };

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

inline bool IsEditingState(TDataSetState state) {
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// "dsBrowse" and the like, for messages and test output.
const char* StateName(TDataSetState state);
