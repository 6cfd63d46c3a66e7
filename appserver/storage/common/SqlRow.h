// One row of a result, read in place: the views stay valid until the visitor returns.
#pragma once

#include <QtGlobal>
#include <optional>
#include <string_view>

namespace kov::appserver {

class SqlRow {
public:
    virtual ~SqlRow() = default;
    virtual bool isNull(int column) const = 0;
    // The column's bytes as the database holds them (UTF-8 for text).
    virtual std::string_view text(int column) const = 0;
    // Null for NULL, else text(column), in one look at the column.
    virtual std::optional<std::string_view> nullableText(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
};

}  // namespace kov::appserver
