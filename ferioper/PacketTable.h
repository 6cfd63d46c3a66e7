// A data packet as a text table: a header of the field names, then one line per row, columns
// padded to their widest value; datetime values as DD/MM/AAAA, with the time (UTC) when they
// have one.
#pragma once

#include <QString>

#include "wire/DataPacket.h"

namespace PacketTable {

QString Render(const kov::wire::DataPacket& packet);

}  // namespace PacketTable
