// The server's side of a connection's TLS handshake, under a deadline: a client that does not
// complete it in time, or whose handshake fails, is to be closed. The same for both ports.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <functional>

class QSslSocket;
class QTcpSocket;

namespace kov::appserver {

class TlsHandshake : public QObject {
public:
    // Watches `socket` when it speaks TLS, and does nothing otherwise. `failed` gets the reason,
    // for the log, when the deadline passes or the handshake fails; it is to close the
    // connection.
    TlsHandshake(QTcpSocket* socket, std::function<void(const QString&)> failed, QObject* parent);

    // Starts the deadline, unless the handshake is done.
    void start(qint64 seconds);
    void stop() { m_deadline.stop(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QSslSocket* m_tls;
    std::function<void(const QString&)> m_failed;
    QBasicTimer m_deadline;
    qint64 m_seconds = 0;
};

}  // namespace kov::appserver
