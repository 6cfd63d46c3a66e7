/*
 * Describes the FERIOPER columns; values in rows and changes are matched to all() by position, so
 * reordering it changes the wire format.
 */
#include "wire/FeriOperFields.h"

#include "wire/Protocol.h"

namespace kov::wire::FeriOperFields {

PacketField code() {
    return {QLatin1String(protocol::kCdOperador), PacketField::Type::String,
            protocol::kCdOperadorSize};
}

PacketField day() {
    // Size 0 is never sent: PacketField::toJson writes it for strings only.
    return {QLatin1String(protocol::kDtFeriOper), PacketField::Type::DateTime, 0};
}

PacketField description() {
    return {QLatin1String(protocol::kDsFeriOper), PacketField::Type::String,
            protocol::kDsFeriOperSize};
}

QList<PacketField> all() {
    return {code(), day(), description()};
}

}  // namespace kov::wire::FeriOperFields
