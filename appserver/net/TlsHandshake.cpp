/*
 * Puts a time limit on a TLS handshake and reports its failure through one callback. start() arms
 * a timer, which encrypted() or a handshake error disarms; if it runs out first, the expiry is the
 * failure. A socket that is not a QSslSocket leaves m_tls null, and then nothing is connected or
 * started.
 */
#include "net/TlsHandshake.h"

#include <QSslSocket>
#include <QTimerEvent>

namespace kov::appserver {

TlsHandshake::TlsHandshake(QTcpSocket* socket, std::function<void(const QString&)> failed,
                           QObject* parent)
    : QObject(parent), m_tls(qobject_cast<QSslSocket*>(socket)), m_failed(std::move(failed)) {
    if (!m_tls) return;
    connect(m_tls, &QSslSocket::encrypted, this, &TlsHandshake::stop);
    connect(m_tls, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                if (error != QAbstractSocket::SslHandshakeFailedError) return;
                m_deadline.stop();
                m_failed(QStringLiteral("TLS handshake failed: %1").arg(m_tls->errorString()));
            });
}

void TlsHandshake::start(qint64 seconds) {
    // encrypted() does not come again for a finished handshake, so nothing would stop the timer.
    if (!m_tls || m_tls->isEncrypted()) return;
    m_seconds = seconds;
    m_deadline.start(static_cast<int>(seconds * 1000), this);
}

void TlsHandshake::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_deadline.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped; without this m_failed would be called again.
    m_deadline.stop();
    m_failed(QStringLiteral("TLS handshake not complete within %1 s").arg(m_seconds));
}

}  // namespace kov::appserver
