/*
 * Runs an in-memory table with one cursor and one edit buffer. Edits go into buffer_, and Post
 * moves them into rows_, updates the day indexes and tells the derived class before anyone else
 * hears of it. Transitions finish their fields first and then call SetState, which checks the
 * invariants and announces; handlers therefore see a consistent dataset, but may change it again
 * before the call returns. Cursor moves post a pending edit first and end in MoveTo. Announcements
 * pass through Announce, which DisableControls silences.
 */
#include "DataSet.h"

#include <QStringList>
#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "data/DataSource.h"
#include "data/Field.h"

KOV_REGISTER_COMPONENT(TDataSet)

namespace {

std::vector<QString> SplitFieldList(const QString& list) {
    std::vector<QString> names;
    // Empty parts are kept, so a trailing semicolon yields an empty name that the field lookup
    // then has to resolve.
    for (const QString& part : list.split(QLatin1Char(';'))) names.push_back(part.trimmed());
    return names;
}

}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {
    DeclareEvent("BeforePost", BeforePost);
    DeclareEvent("AfterPost", AfterPost);
    DeclareEvent("AfterDelete", AfterDelete);
    DeclareEvent("AfterOpen", AfterOpen);
    DeclareEvent("AfterClose", AfterClose);
    DeclareEvent("AfterScroll", AfterScroll);
}

TDataSet::~TDataSet() {
    // Quiet teardown: the owner is going away with its controls, nothing is announced.
    for (TField* field : fields_) field->dataSet_ = nullptr;
    // Fields and sources may outlive the dataset; the cleared pointers keep them from reaching a
    // destroyed object.
    for (TDataSource* source : sources_) source->dataSet_ = nullptr;
}

// ---- state machine

void TDataSet::Open() {
    if (Active()) return;
    try {
        // Runs while the state is still dsInactive, so an exception leaves the dataset closed with
        // no state to put back.
        OpenCursor();
    } catch (...) {
        // A cursor that failed halfway (a query whose fetch broke off) leaves no rows behind.
        rows_.clear();
        throw;
    }
    dayIndexes_.clear();
    // Cursor and flags are set before SetState, whose invariant check and announcement already
    // rely on them.
    cur_ = rows_.empty() ? -1 : 0;
    eof_ = bof_ = rows_.empty();
    SetState(TDataSetState::dsBrowse);
    Fire(AfterOpen, this);
    Fire(AfterScroll, this);
}

void TDataSet::Close() {
    if (!Active()) return;
    buffer_.clear();
    modified_ = false;
    rows_.clear();
    dayIndexes_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    // The derived class is called with the rows gone but state_ not yet changed, so Active() is
    // still true here.
    CloseCursor();
    SetState(TDataSetState::dsInactive);
    Fire(AfterClose, this);
}

void TDataSet::Insert() {
    CheckActive();
    CheckCanModify();
    PostIfEditing();
    // Taken after the pending post, which may have moved the cursor. An empty dataset has cur_ at
    // -1, which becomes position 0. cur_ itself stays, so Cancel needs no cursor work.
    insertAt_ = std::max(cur_, 0);
    buffer_ = NullValues();
    modified_ = false;
    SetState(TDataSetState::dsInsert);
    Announce(TDataEvent::DataSetChange);
}

void TDataSet::Edit() {
    CheckActive();
    if (Editing()) return;
    CheckCanModify();
    if (rows_.empty()) Fail(QStringLiteral("Não há registro para editar."));
    buffer_ = rows_[cur_].values;
    modified_ = false;
    // Only the state is announced: the buffer is a copy of the row, so the displayed values are
    // the same.
    SetState(TDataSetState::dsEdit);
}

void TDataSet::Post() {
    CheckActive();
    if (!Editing())
        Fail(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
    const TDataSetState posting = state_;
    // The buffer is stored after this event, so field values written by the handler are part of
    // the post.
    Fire(BeforePost, this);
    // A handler that cancelled (or closed, or started another edit) took the post over.
    if (state_ != posting) return;
    if (state_ == TDataSetState::dsInsert) {
        // With the cursor on the second of three rows, insertAt_ is 1: the new row takes index 1
        // and the old second row moves to 2.
        rows_.insert(rows_.begin() + insertAt_, NewRow(buffer_));
        cur_ = insertAt_;
        IndexDays(nullptr, &rows_[cur_].values);
        RowPosted(rows_[cur_], nullptr);
    } else {
        TRow& row = rows_[cur_];
        // A copy, because the day indexes and the change log need the values that the next
        // statement overwrites.
        const QVariantList old = row.values;
        row.values = buffer_;
        // An edit that changed nothing skips the index and the log, yet still returns to browse
        // and runs AfterPost.
        if (old != row.values) {
            IndexDays(&old, &row.values);
            RowPosted(row, &old);
        }
    }
    buffer_.clear();
    modified_ = false;
    eof_ = bof_ = false;
    SetState(TDataSetState::dsBrowse);
    Announce(TDataEvent::DataSetChange);
    Fire(AfterPost, this);
}

void TDataSet::Cancel() {
    if (!Editing()) return;
    buffer_.clear();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    Announce(TDataEvent::DataSetChange);
}

void TDataSet::Delete() {
    CheckActive();
    CheckCanModify();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (rows_.empty()) Fail(QStringLiteral("Não há registro para excluir."));
    // The edit is dropped and the row removed before any handler hears of either, so that a
    // state-change handler finds the row gone, not a cursor about to be used.
    buffer_.clear();
    modified_ = false;
    // Copied before the erase, since the index update and RowDeleted still need the values and the
    // id.
    const TRow removed = rows_[cur_];
    const int removedAt = cur_;
    rows_.erase(rows_.begin() + cur_);
    // The next row slides into the same index. Deleting the last of three rows gives min(2, 1) =
    // 1; deleting the sole row gives min(0, -1) = -1, the mark for no current row.
    cur_ = std::min(cur_, RecordCount() - 1);
    eof_ = bof_ = rows_.empty();
    IndexDays(&removed.values, nullptr);
    RowDeleted(removed, removedAt);
    SetState(TDataSetState::dsBrowse);
    CheckInvariants();
    Announce(TDataEvent::DataSetChange);
    Fire(AfterDelete, this);
    Fire(AfterScroll, this);
}

void TDataSet::SetState(TDataSetState state) {
    const bool changed = state != state_;
    // Stored before the announcement so that handlers read the new state. Setting the same state
    // again announces nothing.
    state_ = state;
    CheckInvariants();
    if (changed) Announce(TDataEvent::StateChange);
}

void TDataSet::CheckActive() const {
    if (!Active())
        Fail(QStringLiteral(
            "Não é possível realizar esta operação: o conjunto de dados está fechado."));
}

void TDataSet::CheckCanModify() const {
    if (ReadOnly()) Fail(QStringLiteral("O conjunto de dados é somente leitura."));
}

void TDataSet::Fail(const QString& message) const {
    throw EDatabaseError(Name().isEmpty() ? message : Name() + QStringLiteral(": ") + message);
}

// The post's own events (AfterPost saves) may close the dataset or start another edit; the
// operation that asked for the post cannot go on then: it would move a cursor under an edit
// buffer, or build a row in a closed dataset.
void TDataSet::PostIfEditing() {
    if (!Editing()) return;
    Post();
    // Post returning normally does not prove browse state, because its handlers may have closed or
    // reopened an edit.
    CheckActive();
    if (Editing())
        Fail(QStringLiteral(
            "Não é possível continuar: o registro voltou a ser editado enquanto era gravado."));
}

// Debug builds check after every transition what each state promises (see the header).
void TDataSet::CheckInvariants() const {
#ifndef NDEBUG
    const int count = RecordCount();
    switch (state_) {
        case TDataSetState::dsInactive:
            Q_ASSERT_X(rows_.empty() && cur_ == -1 && buffer_.isEmpty(), "TDataSet",
                       "a closed dataset holds no rows, cursor or buffer");
            break;
        case TDataSetState::dsBrowse:
            Q_ASSERT_X(buffer_.isEmpty(), "TDataSet", "no edit buffer in browse state");
            Q_ASSERT_X(count == 0 ? cur_ == -1 : (cur_ >= 0 && cur_ < count), "TDataSet",
                       "browse: a current row exactly when there are rows");
            break;
        case TDataSetState::dsEdit:
            Q_ASSERT_X(cur_ >= 0 && cur_ < count, "TDataSet", "edit state needs a current row");
            Q_ASSERT_X(buffer_.size() == qsizetype(fields_.size()), "TDataSet",
                       "the edit buffer has one value per field");
            break;
        case TDataSetState::dsInsert:
            Q_ASSERT_X(insertAt_ >= 0 && insertAt_ <= count, "TDataSet",
                       "the insert position lies within the rows");
            Q_ASSERT_X(buffer_.size() == qsizetype(fields_.size()), "TDataSet",
                       "the insert buffer has one value per field");
            break;
    }
    for (const TRow& row : rows_)
        Q_ASSERT_X(row.values.size() == qsizetype(fields_.size()), "TDataSet",
                   "every row has one value per field");
    Q_ASSERT_X(disableCount_ >= 0, "TDataSet", "DisableControls count below zero");
#endif
}

// ---- cursor

int TDataSet::RecNo() const {
    // While inserting, cur_ still points at the row the cursor left, so the state has to be tested
    // as well.
    return state_ == TDataSetState::dsInsert || cur_ < 0 ? -1 : cur_ + 1;
}

bool TDataSet::IsEmpty() const {
    if (!Active()) return true;
    return rows_.empty() && state_ != TDataSetState::dsInsert;
}

void TDataSet::MoveTo(int index) {
    // Callers set eof_ and bof_ before calling, because handlers run from here and may read them.
    if (index == cur_) return;
    cur_ = index;
    CheckInvariants();
    Announce(TDataEvent::DataSetChange);
    Fire(AfterScroll, this);
}

void TDataSet::First() {
    CheckActive();
    PostIfEditing();
    // Both flags stay true for an empty dataset; otherwise the far end's flag is cleared before
    // the move.
    eof_ = bof_ = true;
    if (rows_.empty()) return;
    eof_ = false;
    MoveTo(0);
}

void TDataSet::Last() {
    CheckActive();
    PostIfEditing();
    eof_ = bof_ = true;
    if (rows_.empty()) return;
    bof_ = false;
    MoveTo(RecordCount() - 1);
}

void TDataSet::Next() {
    CheckActive();
    PostIfEditing();
    bof_ = false;
    // Going past the end leaves the cursor on the last row and sets only eof_. With three rows the
    // first two calls move and the third sets eof_, so a loop until Eof visits the last row too.
    if (cur_ + 1 >= RecordCount()) {
        eof_ = true;
        return;
    }
    eof_ = false;
    MoveTo(cur_ + 1);
}

void TDataSet::Prior() {
    CheckActive();
    PostIfEditing();
    eof_ = false;
    // Also covers the empty dataset, where cur_ is -1.
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    MoveTo(cur_ - 1);
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    // Checked before the pending post, so a row being inserted does not count: with three stored
    // rows, 4 is refused and the insert goes on.
    if (recNo < 1 || recNo > RecordCount())
        Fail(QStringLiteral("Registro %1 fora do intervalo de 1 a %2.")
                 .arg(recNo)
                 .arg(RecordCount()));
    PostIfEditing();
    eof_ = bof_ = false;
    MoveTo(recNo - 1);
}

bool TDataSet::Locate(const QString& keyFields, const QVariantList& values) {
    CheckActive();
    std::vector<TField*> keys;
    // Names, counts and conversions are settled before PostIfEditing, so a bad argument throws
    // with the edit still pending.
    for (const QString& name : SplitFieldList(keyFields)) keys.push_back(&FieldByName(name));
    if (qsizetype(keys.size()) != values.size())
        Fail(QStringLiteral("A pesquisa tem %1 campo(s) e %2 valor(es).")
                 .arg(keys.size())
                 .arg(values.size()));
    QVariantList wanted;
    for (size_t i = 0; i < keys.size(); ++i) wanted << keys[i]->Converted(values[qsizetype(i)]);
    PostIfEditing();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!RowMatches(rows_[i], keys, wanted)) continue;
        eof_ = bof_ = false;
        MoveTo(static_cast<int>(i));
        return true;
    }
    // A pending edit has been posted by now even though no row matched.
    return false;
}

bool TDataSet::RowMatches(const TRow& row, const std::vector<TField*>& keys,
                          const QVariantList& values) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        const QVariant& have = row.values[keys[i]->Index()];
        const QVariant& want = values[qsizetype(i)];
        // Null matches null, and never matches a value.
        if (have.isValid() != want.isValid()) return false;
        if (have.isValid() && have != want) return false;
    }
    return true;
}

void TDataSet::ReplaceRows(std::vector<TRow> rows) {
    Q_ASSERT_X(state_ == TDataSetState::dsBrowse, "TDataSet::ReplaceRows", "only in browse state");
    // NewRow numbers from 1, so 0 stands for no current row and matches none of its rows.
    const quint64 currentId = cur_ >= 0 ? rows_[cur_].id : 0;
    rows_ = std::move(rows);
    dayIndexes_.clear();
    auto same = std::find_if(rows_.begin(), rows_.end(),
                             [currentId](const TRow& r) { return r.id == currentId; });
    if (same != rows_.end())
        cur_ = static_cast<int>(same - rows_.begin());
    else
        cur_ = std::min(std::max(cur_, 0), RecordCount() - 1);
    // The cursor followed its row's id if that row survived. Otherwise it keeps its place within
    // the new bounds: index 4 with three rows left becomes 2, and no rows gives -1. AfterScroll
    // does not run here.
    eof_ = bof_ = rows_.empty();
    CheckInvariants();
    Announce(TDataEvent::DataSetChange);
}

QVariantList TDataSet::ColumnValues(const TField& field) const {
    QVariantList values;
    const int index = field.Index();
    // A field of another dataset, or a detached one, has no column here and gives an empty list.
    if (!Active() || field.DataSet() != this || index < 0) return values;
    for (int i = 0; i < RecordCount(); ++i) {
        // With rows a, b, c and insertAt_ at 1 the result is a, new, b, c.
        if (state_ == TDataSetState::dsInsert && i == insertAt_) values << buffer_[index];
        const bool edited = state_ == TDataSetState::dsEdit && i == cur_;
        values << (edited ? buffer_[index] : rows_[i].values[index]);
    }
    // The loop stops before the position after the last row, as when inserting into an empty
    // dataset.
    if (state_ == TDataSetState::dsInsert && insertAt_ == RecordCount()) values << buffer_[index];
    return values;
}

std::vector<qint64> TDataSet::DaysBetween(const TField& field, qint64 first, qint64 last) const {
    std::vector<qint64> days;
    if (!Active() || field.DataSet() != this || field.Index() < 0) return days;
    const TDayIndex& index = DayIndexOf(field);
    // The row being edited shows its new day in place of its stored one; a row being inserted
    // shows its day besides the stored ones.
    std::optional<qint64> hidden, shown;
    // The index knows stored rows only, so the edit buffer is laid over its answer here.
    if (state_ == TDataSetState::dsEdit) hidden = index.DayOf(rows_[cur_].values);
    if (Editing()) shown = index.DayOf(buffer_);
    index.ForEachBetween(first, last, [&](qint64 day, int rows) {
        // The edited row's stored day is dropped only if no other row holds it. Moving one of two
        // rows from day 10 to 12 keeps 10 and adds 12.
        if (rows > 1 || day != hidden) days.push_back(day);
    });
    if (shown && *shown >= first && *shown <= last) {
        // Inserting at the lower bound keeps the list ascending and without duplicates.
        const auto place = std::lower_bound(days.begin(), days.end(), *shown);
        if (place == days.end() || *place != *shown) days.insert(place, *shown);
    }
    return days;
}

const TDayIndex& TDataSet::DayIndexOf(const TField& field) const {
    for (const TDayIndex& index : dayIndexes_)
        if (index.Field() == &field) return index;
    TDayIndex index(field, field.Index());
    // If a value is no date, this throws before the index is stored, so a half-built index is
    // never kept. The returned reference lasts until the list of indexes next changes.
    for (const TRow& row : rows_) index.Add(index.DayOf(row.values));
    dayIndexes_.push_back(std::move(index));
    return dayIndexes_.back();
}

void TDataSet::IndexDays(const QVariantList* removed, const QVariantList* added) {
    try {
        for (TDayIndex& index : dayIndexes_) {
            // Both arguments must be the exact stored values, or the row counts per day drift. An
            // edit passes both, an insert or delete just one.
            if (removed) index.Remove(index.DayOf(*removed));
            if (added) index.Add(index.DayOf(*added));
        }
    } catch (const EConvertError&) {
        // A value that is no date: the index goes, and the next question raises the failure.
        dayIndexes_.clear();
    }
}

// ---- fields

TField* TDataSet::FindField(const QString& name) const {
    for (TField* field : fields_)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const {
    TField* field = FindField(name);
    if (!field) Fail(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return *field;
}

void TDataSet::AttachField(TField& field) {
    fields_.push_back(&field);
    // Indexes are built for a field's position in the rows, and a changed field list can shift
    // positions.
    dayIndexes_.clear();
}

void TDataSet::DetachField(TField& field) {
    fields_.erase(std::remove(fields_.begin(), fields_.end(), &field), fields_.end());
    dayIndexes_.clear();
}

QVariant TDataSet::FieldValue(int index) const {
    // A negative index, as for a field that is not attached, reads as null.
    if (index < 0) return QVariant();
    if (Editing()) return buffer_[index];
    return cur_ >= 0 ? rows_[cur_].values[index] : QVariant();
}

void TDataSet::SetFieldValue(TField& field, const QVariant& value) {
    if (!Editing())
        Fail(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
    buffer_[field.Index()] = value;
    // Set on every write, even of an equal value; Post compares the values itself.
    modified_ = true;
    Announce(TDataEvent::FieldChange, &field);
}

QVariantList TDataSet::NullValues() const {
    QVariantList values;
    for (size_t i = 0; i < fields_.size(); ++i) values << QVariant();
    return values;
}

// ---- announcements

void TDataSet::DisableControls() {
    // Only the outermost call records the state, so nested suspensions compare against the state
    // before the first.
    if (disableCount_++ == 0) stateBeforeSuspension_ = state_;
}

void TDataSet::EnableControls() {
    // A surplus call is ignored, which keeps the count from going below zero.
    if (disableCount_ == 0) return;
    if (--disableCount_ > 0) return;
    // An Edit and Post within the suspension end in the starting state, so only the DataSetChange
    // follows.
    if (state_ != stateBeforeSuspension_) Announce(TDataEvent::StateChange);
    Announce(TDataEvent::DataSetChange);
}

void TDataSet::Announce(TDataEvent event, TField* field) {
    // Suspended announcements are dropped, not queued; EnableControls makes up for them with its
    // own.
    if (ControlsDisabled()) return;
    // A handler may detach or attach data sources while the announcement runs.
    const std::vector<TDataSource*> sources = sources_;
    // The live list is searched before each call, so a source detached by an earlier handler is
    // skipped. One attached meanwhile is not in the copy and waits for the next announcement.
    for (TDataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
            source->DataEvent(event, field);
}

void TDataSet::AttachDataSource(TDataSource& source) {
    sources_.push_back(&source);
}

void TDataSet::DetachDataSource(TDataSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}
