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
    // For each packet column, the field that takes it (null: ignored).
    std::vector<TField*> target;
    for (const kov::wire::PacketField& column : parsed->fields())
        target.push_back(FindField(column.name));
    std::vector<TRow> rows;
    for (const QJsonArray& values : parsed->rows()) {
        QVariantList row;
        for (size_t i = 0; i < Fields().size(); ++i) row << QVariant();
        for (size_t col = 0; col < target.size(); ++col) {
            if (!target[col]) continue;
            try {
                row[target[col]->Index()] = target[col]->FromJson(values[qsizetype(col)]);
            } catch (const EConvertError& e) {
                Fail(QStringLiteral("Pacote de dados inválido: %1").arg(e.Message()));
            }
        }
        rows.push_back(NewRow(std::move(row)));
    }
    return rows;
}

QJsonObject TClientDataSet::Data() const {
    kov::wire::DataPacket packet(PacketFields(Fields()));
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
    for (qsizetype i = 0; i < values.size(); ++i) array.append(Fields()[i]->JsonOf(values[i]));
    return array;
}

void TClientDataSet::MergeChangeLog() {
    log_.clear();
    base_ = Rows();
}

void TClientDataSet::CancelUpdates() {
    const bool hadChanges = !log_.empty();
    log_.clear();
    if (!Active()) return;
    Cancel();
    if (hadChanges) ReplaceRows(base_);
}

void TClientDataSet::OpenCursor() {
    Rows() = std::move(pending_);
    pending_.clear();
    base_ = Rows();
    log_.clear();
}

void TClientDataSet::CloseCursor() {
    base_.clear();
    log_.clear();
}

TClientDataSet::TChange* TClientDataSet::FindChange(quint64 rowId) {
    auto it = std::find_if(log_.begin(), log_.end(),
                           [rowId](const TChange& c) { return c.rowId == rowId; });
    return it == log_.end() ? nullptr : &*it;
}

void TClientDataSet::RowPosted(const TRow& row, const QVariantList* old) {
    if (!old) {
        log_.push_back({TChangeKind::Insert, row.id, {}, row.values});
        return;
    }
    if (TChange* earlier = FindChange(row.id)) {
        earlier->newValues = row.values;
        return;
    }
    log_.push_back({TChangeKind::Modify, row.id, *old, row.values});
}

void TClientDataSet::RowDeleted(const TRow& row) {
    TChange* earlier = FindChange(row.id);
    if (!earlier) {
        log_.push_back({TChangeKind::Delete, row.id, row.values, {}});
        return;
    }
    if (earlier->kind == TChangeKind::Insert) {
        log_.erase(log_.begin() + (earlier - log_.data()));
        return;
    }
    *earlier = {TChangeKind::Delete, row.id, earlier->oldValues, {}};
}
