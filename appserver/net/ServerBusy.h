// The lines a client gets, with id null, just before the server closes its connection for want of
// room: the same -32005 as over the connection limit, with a message that says which room.
#pragma once

#include <QByteArray>

namespace kov::appserver::ServerBusy {

// The memory budget is full and this connection was among those holding the most.
QByteArray outOfMemoryLine();
// The process has no file descriptor left (EMFILE, ENFILE) for another connection.
QByteArray outOfDescriptorsLine();

}  // namespace kov::appserver::ServerBusy
