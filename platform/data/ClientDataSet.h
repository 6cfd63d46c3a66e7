// Client datasets: rows loaded from a data packet, changed locally, and a change log of those
// changes (the delta) that is sent to the application server and then merged or undone.
#pragma once

#include <QJsonObject>
#include <vector>

#include "data/DataSet.h"
#include "wire/ChangeLog.h"

// The fields are the persistent fields declared in the resource: packet columns are matched to
// them by name (a column without a field is ignored, a field without a column stays null).
//
// Change log (on from the start): each stored row has at most one entry, in the order the
// entries were first logged.
//   Post of an insert                  -> insert entry with the new values
//   Post of an edit that changed a value -> modify entry, old values as of the last merge
//   Delete                             -> delete entry with the values as of the last merge
//   editing a row inserted since the last merge updates its insert entry; deleting it drops the
//   entry; deleting a modified row turns its entry into a delete.
// Each change of a row since the last load or merge keeps what it replaced, so that CancelUpdates
// can restore the rows exactly, and a merge (after every save) costs nothing per stored row.
class TClientDataSet : public TDataSet {
    KOV_CLASS(TClientDataSet)
public:
    explicit TClientDataSet(TComponent* owner);

    // Loads a packet ({"fields": [...], "rows": [[...], ...]}, dates as day numbers): rows and
    // change log are replaced and the dataset opens, announced as closed then open when it was
    // open. A malformed packet raises EDatabaseError and changes nothing.
    void SetData(const QJsonObject& packet);
    // The rows as they are now, in the same format.
    QJsonObject Data() const;

    // The change log: {"fields": [...], "changes": [{"kind": "insert", "new": [...]},
    // {"kind": "modify", "old": [...], "new": [...]}, {"kind": "delete", "old": [...]}]}.
    QJsonObject Delta() const;
    int ChangeCount() const { return static_cast<int>(log_.size()); }
    // Takes the logged changes as stored: the log empties, the rows stay.
    void MergeChangeLog();
    // Undoes every logged change (an edit in progress is cancelled first): inserted rows go,
    // edited rows get their old values back, deleted rows return to their places. Announced as
    // a refresh.
    void CancelUpdates();

protected:
    void OpenCursor() override;
    void CloseCursor() override;
    void RowPosted(const TRow& row, const QVariantList* old) override;
    void RowDeleted(const TRow& row, int index) override;

private:
    using TChangeKind = kov::wire::ChangeLog::Kind;
    struct TChange {
        TChangeKind kind;
        quint64 rowId;
        QVariantList oldValues;
        QVariantList newValues;
    };

    // Undoing it gives the rows as they were before the change: the row inserted at index goes,
    // the row at index gets its values back, the row deleted from index returns there.
    struct TUndo {
        enum class TWhat { Inserted, Modified, Deleted };
        TWhat what;
        int index;
        TRow before;  // Modified: the values before; Deleted: the row
    };

    std::vector<TRow> RowsFromPacket(const QJsonObject& packet);
    TChange* FindChange(quint64 rowId);
    QJsonArray JsonValues(const QVariantList& values) const;

    // Rows waiting for the next Open (a loaded packet); empty after Open.
    std::vector<TRow> pending_;
    std::vector<TChange> log_;
    // Every change of the rows since the last load or merge, oldest first.
    std::vector<TUndo> undo_;
};
