// The columns of FERIOPER as packets and change logs carry them: their names, types and sizes,
// in packet order. Client, server and tools describe the table with these.
#pragma once

#include <QList>

#include "wire/PacketField.h"

namespace kov::wire::FeriOperFields {

PacketField code();         // CDOPERADOR, twelve characters
PacketField day();          // DTFERIOPER, a date
PacketField description();  // DSFERIOPER, forty characters
// The three, in packet order.
QList<PacketField> all();

}  // namespace kov::wire::FeriOperFields
