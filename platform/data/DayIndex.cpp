#include "DayIndex.h"

#include <cmath>

#include "data/Field.h"

std::optional<qint64> TDayIndex::DayOf(const QVariantList& row) const {
    const QVariant& value = row[index_];
    if (!value.isValid()) return std::nullopt;
    return static_cast<qint64>(std::floor(field_->DateTimeOf(value)));
}

void TDayIndex::Add(std::optional<qint64> day) {
    if (day) ++counts_[*day];
}

void TDayIndex::Remove(std::optional<qint64> day) {
    if (!day) return;
    const auto found = counts_.find(*day);
    if (found == counts_.end()) return;
    if (--found->second == 0) counts_.erase(found);
}
