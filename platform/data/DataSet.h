// Datasets: rows held in memory, a cursor, the browse/edit/insert state machine, fields, Locate,
// and the announcements that keep data sources and data-aware controls up to date.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "core/Component.h"
#include "data/DataTypes.h"
#include "data/DayIndex.h"

class TField;
class TDataSource;

// STATES
//
//   dsInactive  closed. No rows, no current row, no edit buffer. Fields read as null.
//   dsBrowse    open. rows_ holds RecordCount() rows; the current row is rows_[cur_], or none
//               (cur_ == -1) exactly when there are no rows. No edit buffer.
//   dsEdit      open, the current row is being changed: buffer_ starts as a copy of rows_[cur_]
//               and fields read and write buffer_. There is a current row.
//   dsInsert    open, a new row is being built in buffer_ (every field null at first). It is not
//               yet in rows_; Post stores it at insertAt_, the position the cursor had (0 in an
//               empty dataset), pushing the rows from there one place down.
//
// "Editing" means dsEdit or dsInsert. A field can be written only while editing.
//
// TRANSITIONS (function: from -> to)
//
//   Open          dsInactive -> dsBrowse    loads the rows (OpenCursor); cursor on the first row
//   Close         any        -> dsInactive  an edit in progress is discarded, rows released
//   Insert        dsBrowse   -> dsInsert    (from edit/insert: Post first, then as from browse)
//   Edit          dsBrowse   -> dsEdit      (in edit or insert: nothing happens)
//   Post          dsEdit     -> dsBrowse    the buffer replaces the row
//                 dsInsert   -> dsBrowse    the buffer becomes a row, and the current row
//   Cancel        dsEdit     -> dsBrowse    the buffer is dropped (in browse or closed: nothing)
//                 dsInsert   -> dsBrowse    the cursor is back on the row it was on
//   Delete        dsBrowse   -> dsBrowse    the current row goes; the next one (or the new last
//                                           one) becomes current
//                 dsEdit     -> dsBrowse    the edit is dropped, then the row is deleted
//                 dsInsert   -> dsBrowse    the same as Cancel: nothing was stored
//   First, Next, Prior, Last, SetRecNo, Locate
//                 dsBrowse   -> dsBrowse    moves the cursor
//                 dsEdit/dsInsert           Post first, then move
//
// ILLEGAL (EDatabaseError, the state does not change)
//
//   any operation but Open, Close, Cancel on a closed dataset        "... está fechado."
//   Edit or Delete with no row                                       "Não há registro ..."
//   Post in browse                                                   "... não está em modo de
//                                                                     edição ou inserção."
//   Insert, Edit or Delete on a read-only dataset (a query)          "... somente leitura."
//   writing a field outside edit/insert                              as Post in browse
//   SetRecNo outside 1..RecordCount                                  "... fora do intervalo ..."
//
// EVENTS AND FAILURES
//
//   BeforePost runs before anything is stored; an exception there leaves the state as it was,
//   and a handler that leaves another state (Cancel, Close) abandons the post: nothing is stored
//   and AfterPost does not run.
//   AfterPost and AfterDelete run once the change is stored and announced and the dataset is in
//   browse state; an exception from them passes through Post or Delete to the caller, the
//   change staying stored. A Post made by a cursor move or an Insert that throws stops the move;
//   so does one whose events leave the dataset closed ("... está fechado.") or editing again
//   (EDatabaseError): the cursor never moves under an edit buffer.
//   Delete removes the row before it announces anything, the edit it drops included.
//   AfterScroll runs after Open, after Delete, and after a move that put the cursor on another
//   row; a move that finds the cursor where it goes runs nothing.
//
// ANNOUNCEMENTS
//
//   Each transition announces a StateChange to every data source at once, after the new state is
//   in place; a change of rows or of the current row announces a DataSetChange; writing a field
//   announces a FieldChange. Between DisableControls and the EnableControls that balances it
//   nothing is announced; that EnableControls announces a StateChange if the state then differs
//   from the state when the suspension began, and then a DataSetChange.
class TDataSet : public TComponent {
    KOV_CLASS(TDataSet)
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    bool Editing() const { return IsEditingState(state_); }
    // A field was written since Edit or Insert.
    bool Modified() const { return modified_; }

    void Open();
    void Close();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Rows stored (a row being inserted is not counted yet); 0 when closed.
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    // 1-based number of the current row; -1 when there is none (closed, empty, inserting).
    int RecNo() const;
    void SetRecNo(int recNo);
    // No row to show: closed, or open without rows (a row being inserted counts as one).
    bool IsEmpty() const;

    // Fields in the order they were attached. Names are matched without regard to case.
    const std::vector<TField*>& Fields() const { return fields_; }
    TField* FindField(const QString& name) const;
    // EDatabaseError when there is no such field.
    TField& FieldByName(const QString& name) const;

    // Finds the first row whose key fields ("A;B", blanks around names ignored) equal the values,
    // each converted to its field's type first (text to a date for a date field), compared
    // exactly and case-sensitively. Posts a pending edit first. On a match the row becomes
    // current; otherwise the cursor stays where it was.
    bool Locate(const QString& keyFields, const QVariantList& values);
    bool Locate(const QString& keyField, const QVariant& value) {
        return Locate(keyField, QVariantList{value});
    }

    // Suspends announcements; counted. See ANNOUNCEMENTS above.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // The field's value in every row as the dataset shows them now: the row being edited with
    // its new values, a row being inserted at its place. Empty when closed. For data-aware
    // controls that show all rows at once; the cursor does not move.
    QVariantList ColumnValues(const TField& field) const;
    // The whole days (day numbers) from first to last that the field holds in some row as the
    // dataset shows them now (as ColumnValues does), ascending, each once; empty when closed.
    // An index of the field's days, built at the first question and kept by every post and
    // delete, answers it: its cost grows with the days asked for, not with the rows.
    std::vector<qint64> DaysBetween(const TField& field, qint64 first, qint64 last) const;

    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterDelete;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent AfterScroll;

protected:
    // A stored row. The id is unique within the dataset for its lifetime, so a row can be
    // followed across inserts and deletes (the change log does).
    struct TRow {
        QVariantList values;
        quint64 id = 0;
    };

    // Fills rows_ on Open (values in field order, already normalized). May throw: the dataset
    // then stays closed.
    virtual void OpenCursor() {}
    // Called by Close after the rows are released.
    virtual void CloseCursor() {}
    virtual bool ReadOnly() const { return false; }
    // A Post stored a row: old is null for an insert, else the values before the edit (only
    // called when a value changed).
    virtual void RowPosted(const TRow& row, const QVariantList* old) { (void)row, (void)old; }
    // A Delete removed the row, which was at that place among the rows.
    virtual void RowDeleted(const TRow& row, int index) { (void)row, (void)index; }

    std::vector<TRow>& Rows() { return rows_; }
    const std::vector<TRow>& Rows() const { return rows_; }
    TRow NewRow(QVariantList values) { return TRow{std::move(values), ++lastRowId_}; }
    // Replaces every row (the dataset stays in its state, which must be browse), keeping the
    // cursor on the same row when it is still there, and announces a DataSetChange.
    void ReplaceRows(std::vector<TRow> rows);

    void Announce(TDataEvent event, TField* field = nullptr);
    [[noreturn]] void Fail(const QString& message) const;
    void CheckActive() const;

private:
    friend class TField;
    friend class TDataSource;

    void AttachField(TField& field);
    void DetachField(TField& field);
    QVariant FieldValue(int index) const;
    void SetFieldValue(TField& field, const QVariant& value);

    void AttachDataSource(TDataSource& source);
    void DetachDataSource(TDataSource& source);

    void SetState(TDataSetState state);
    void CheckCanModify() const;
    void PostIfEditing();
    // Puts the cursor on rows_[index]; announces and runs AfterScroll when it moved.
    void MoveTo(int index);
    bool RowMatches(const TRow& row, const std::vector<TField*>& keys,
                    const QVariantList& values) const;
    QVariantList NullValues() const;
    void CheckInvariants() const;
    const TDayIndex& DayIndexOf(const TField& field) const;
    // Keeps the day indexes in step with one stored row: `removed` left the rows, `added` came.
    void IndexDays(const QVariantList* removed, const QVariantList* added);

    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<TRow> rows_;
    int cur_ = -1;
    QVariantList buffer_;
    int insertAt_ = 0;
    bool modified_ = false;
    bool eof_ = true;
    bool bof_ = true;
    quint64 lastRowId_ = 0;
    int disableCount_ = 0;
    TDataSetState stateBeforeSuspension_ = TDataSetState::dsInactive;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> sources_;
    // Dropped whenever the rows are replaced or the fields change; rebuilt when next asked.
    mutable std::vector<TDayIndex> dayIndexes_;
};
