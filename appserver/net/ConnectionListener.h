// The listening socket: takes each connection itself and hands its descriptor on, without
// wrapping it in a socket object here, so the connection's own thread can own that object.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QSocketNotifier;

namespace kov::appserver {

// Qt's server binds and listens; the accepting is done here, with accept4(), because Qt's own
// loop takes a failed accept for want of descriptors (EMFILE, ENFILE) as a passing one and tries
// again at once, for ever, at full speed. Here such a failure pauses accepting and is reported:
// the kernel keeps queueing new clients until resume().
class ConnectionListener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool listen(const QHostAddress& address, quint16 port, int backlog);
    QString errorString() const { return m_server.errorString(); }
    QHostAddress serverAddress() const { return m_server.serverAddress(); }
    quint16 serverPort() const { return m_server.serverPort(); }
    qintptr socketDescriptor() const { return m_server.socketDescriptor(); }
    void close();
    void pause();
    void resume();

signals:
    void accepted(qintptr descriptor);
    // accept() found no descriptor (or no kernel memory) for the next client; accepting is paused.
    void outOfDescriptors();

private:
    void acceptWaiting();

    QTcpServer m_server;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace kov::appserver
