/*
 * Keeps two records of local changes to rows loaded from a JSON packet: a net log with one entry
 * per row, for the server, and a step-by-step undo list for restoring the rows. SetData parses the
 * packet, parks the rows in pending_ and reopens; OpenCursor then moves them into the base class's
 * storage and empties both records. Post and Delete in the base class report through RowPosted and
 * RowDeleted, which write the two records. MergeChangeLog drops them together, and CancelUpdates
 * replays the undo list backwards.
 */
#include "ClientDataSet.h"

#include <QJsonArray>
#include <QList>
#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"
#include "data/Field.h"
#include "wire/ChangeLog.h"
#include "wire/DataPacket.h"
#include "wire/PacketField.h"

KOV_REGISTER_COMPONENT(TClientDataSet)

namespace {

QList<kov::wire::PacketField> PacketFields(const std::vector<TField*>& fields) {
    QList<kov::wire::PacketField> list;
    for (const TField* field : fields) list << field->PacketDescription();
    return list;
}

}  // namespace

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

void TClientDataSet::SetData(const QJsonObject& packet) {
    // Parsing comes before Close, so a packet that fails throws while the old rows and log are
    // still in place.
    std::vector<TRow> rows = RowsFromPacket(packet);
    Close();
    pending_ = std::move(rows);
    Open();
}

std::vector<TClientDataSet::TRow> TClientDataSet::RowsFromPacket(const QJsonObject& packet) {
    QString error;
    const std::optional<kov::wire::DataPacket> parsed =
        kov::wire::DataPacket::fromJson(packet, &error);
    if (!parsed) Fail(error);
    // For each packet column, the field that takes it (null: ignored) and that field's place.
    struct Target {
        TField* field;
        qsizetype index;
    };
    std::vector<Target> targets;
    for (const kov::wire::PacketField& column : parsed->fields()) {
        TField* field = FindField(column.name);
        targets.push_back({field, field ? field->Index() : -1});
    }
    // A packet holds up to thousands of rows: each row's list is made at its final size.
    const qsizetype width = static_cast<qsizetype>(Fields().size());
    std::vector<TRow> rows;
    rows.reserve(static_cast<size_t>(parsed->rows().size()));
    for (const QJsonArray& values : parsed->rows()) {
        // Cells start as invalid variants, which is how a field that no column fills stays null.
        QVariantList row(width);
        for (qsizetype col = 0; col < static_cast<qsizetype>(targets.size()); ++col) {
            const Target& target = targets[static_cast<size_t>(col)];
            if (!target.field) continue;
            try {
                row[target.index] = target.field->FromJson(values.at(col));
            } catch (const EConvertError& e) {
                // A conversion failure is raised again as the dataset's own error, so callers of
                // SetData see the same exception type as for a malformed packet.
                Fail(QStringLiteral("Pacote de dados inválido: %1").arg(e.Message()));
            }
        }
        rows.push_back(NewRow(std::move(row)));
    }
    return rows;
}

QJsonObject TClientDataSet::Data() const {
    kov::wire::DataPacket packet(PacketFields(Fields()));
    // Reads stored rows; values still in the edit buffer are left out until Post.
    for (const TRow& row : Rows()) packet.appendRow(JsonValues(row.values));
    return packet.toJson();
}

QJsonObject TClientDataSet::Delta() const {
    kov::wire::ChangeLog log(PacketFields(Fields()));
    for (const TChange& change : log_)
        log.append({change.kind, JsonValues(change.oldValues), JsonValues(change.newValues)});
    return log.toJson();
}

QJsonArray TClientDataSet::JsonValues(const QVariantList& values) const {
    QJsonArray array;
    // Values pair with fields by position. An empty list, such as the old values of an insert,
    // gives an empty array.
    for (qsizetype i = 0; i < values.size(); ++i) array.append(Fields()[i]->JsonOf(values[i]));
    return array;
}

void TClientDataSet::MergeChangeLog() {
    log_.clear();
    undo_.clear();
}

void TClientDataSet::CancelUpdates() {
    const bool hadChanges = !log_.empty();
    // The list is taken out first because Cancel announces, and its handlers run before the rows
    // are restored.
    std::vector<TUndo> undo = std::move(undo_);
    undo_.clear();
    log_.clear();
    if (!Active()) return;
    Cancel();
    if (!hadChanges) return;
    std::vector<TRow> rows = Rows();
    // Newest first, because each index is valid only for the rows as they stood right after its
    // change. With rows A, B: deleting A and then editing B records index 0 twice. Backwards, B
    // gets its values back at 0, then A returns to 0; forwards, B's old values would land in A.
    for (auto change = undo.rbegin(); change != undo.rend(); ++change) {
        switch (change->what) {
            case TUndo::TWhat::Inserted:
                rows.erase(rows.begin() + change->index);
                break;
            case TUndo::TWhat::Modified:
                rows[size_t(change->index)].values = change->before.values;
                break;
            case TUndo::TWhat::Deleted:
                rows.insert(rows.begin() + change->index, change->before);
                break;
        }
    }
    ReplaceRows(std::move(rows));
}

void TClientDataSet::OpenCursor() {
    // Without a packet waiting, pending_ is empty, so a plain Close and Open gives a dataset
    // without rows.
    Rows() = std::move(pending_);
    pending_.clear();
    log_.clear();
    undo_.clear();
}

void TClientDataSet::CloseCursor() {
    log_.clear();
    undo_.clear();
}

TClientDataSet::TChange* TClientDataSet::FindChange(quint64 rowId) {
    auto it = std::find_if(log_.begin(), log_.end(),
                           [rowId](const TChange& c) { return c.rowId == rowId; });
    return it == log_.end() ? nullptr : &*it;
}

void TClientDataSet::RowPosted(const TRow& row, const QVariantList* old) {
    // The place is found by pointer arithmetic, so row must be an element of Rows(), not a copy.
    const int index = static_cast<int>(&row - Rows().data());
    undo_.push_back(old ? TUndo{TUndo::TWhat::Modified, index, TRow{*old, row.id}}
                        : TUndo{TUndo::TWhat::Inserted, index, {}});
    if (!old) {
        log_.push_back({TChangeKind::Insert, row.id, {}, row.values});
        return;
    }
    if (TChange* earlier = FindChange(row.id)) {
        // Kind and old values stay: a field going from 1 to 2 and then to 3 is logged as one
        // modify from 1 to 3.
        earlier->newValues = row.values;
        return;
    }
    log_.push_back({TChangeKind::Modify, row.id, *old, row.values});
}

void TClientDataSet::RowDeleted(const TRow& row, int index) {
    undo_.push_back({TUndo::TWhat::Deleted, index, row});
    TChange* earlier = FindChange(row.id);
    if (!earlier) {
        log_.push_back({TChangeKind::Delete, row.id, row.values, {}});
        return;
    }
    if (earlier->kind == TChangeKind::Insert) {
        // An insert and its delete cancel out in the log, but both stay in undo_, where later
        // indexes depend on them.
        log_.erase(log_.begin() + (earlier - log_.data()));
        return;
    }
    *earlier = {TChangeKind::Delete, row.id, earlier->oldValues, {}};
}
