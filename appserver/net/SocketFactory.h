// Every client socket of the server is made here, from an accepted descriptor, so that another
// kind of socket (an encrypted one) takes the plain socket's place in one place.
#pragma once

#include <QString>
#include <QtGlobal>

class QObject;
class QTcpSocket;

namespace kov::appserver {

class TlsSettings;

class SocketFactory {
public:
    // A connected socket owning `descriptor`, a child of `parent`; null, with the reason in
    // `error` and the descriptor closed, when the descriptor cannot be taken. With `tls` the
    // socket has started the server side of the handshake and reads the decrypted stream. What a
    // socket reads is taken through SocketInput.
    static QTcpSocket* create(qintptr descriptor, QObject* parent, const TlsSettings* tls,
                              QString* error);
};

}  // namespace kov::appserver
