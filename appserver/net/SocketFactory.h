// Every client socket of the server is made here, from an accepted descriptor, so that another
// kind of socket (an encrypted one) takes the plain socket's place in one place.
#pragma once

#include <QString>
#include <QtGlobal>

class QObject;
class QTcpSocket;

namespace kov::appserver {

class SocketFactory {
public:
    // A connected socket owning `descriptor`, a child of `parent`; null, with the reason in
    // `error` and the descriptor closed, when the descriptor cannot be taken.
    //
    // A plain socket is opened unbuffered: it reads from the kernel only when the connection
    // asks (so a client whose answers pile up is simply not read, and TCP holds it back), its
    // writes go straight to the kernel and never emit a signal from inside write(), and the end
    // of the client's stream can be seen before the socket would close itself on it
    // (SocketInput).
    static QTcpSocket* create(qintptr descriptor, QObject* parent, QString* error);
};

}  // namespace kov::appserver
