/*
 * Winds down a TCP connection through the stages Settling, AwaitingServer and Done. One
 * single-shot timer serves both waits: its time-out ends this side in the first stage and lets the
 * socket go in the second, which the server's disconnect can cut short. finishNow(), also called
 * by the destructor, goes through the same stages with blocking waits. Each path ends in letGo(),
 * which emits done() once.
 */
#include "runtime/NetworkConnectionEnd.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace ld {

namespace {

#ifdef Q_OS_WIN
constexpr int ShutdownWrite = SD_SEND;
#else
constexpr int ShutdownWrite = SHUT_WR;
#endif

// 115200 baud, ten bits a byte.
qint64 lineTimeMs(qint64 bytes)
{
    // Rounds up to whole milliseconds: 12 bytes take 1.04 ms and count as 2.
    return (bytes * 10 * 1000 + 115199) / 115200;
}

} // namespace

// The settling time counts from the last write: 12 bytes written 30 ms ago leave 100 + 2 - 30 = 72
// ms. For an older write the result is held at 0, and the timer fires as soon as the event loop
// runs.
NetworkConnectionEnd::NetworkConnectionEnd(QTcpSocket *socket, qint64 msSinceLastWrite, qint64 lastWriteBytes,
                                           QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_timer(new QTimer(this))
    , m_settleLeftMs(std::max<qint64>(0, SettleMs + lineTimeMs(lastWriteBytes) - msSinceLastWrite))
{
    m_socket->setParent(this);
    m_socket->flush();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_stage == Stage::Settling)
            endOwnSide();
        else
            letGo();
    });
    // Whatever the server still sends is read and dropped: unread data here
    // would turn this side's end into a reset, and a reset drops what the
    // server has not read yet.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (m_stage == Stage::AwaitingServer)
            letGo();
    });
    m_stageClock.start();
    m_timer->start(int(m_settleLeftMs));
}

NetworkConnectionEnd::~NetworkConnectionEnd()
{
    finishNow();
}

void NetworkConnectionEnd::endOwnSide()
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        letGo();
        return;
    }
    // Bytes still in Qt's buffer must go to the system before the write side is shut, as nothing
    // can be sent afterwards. The read side stays open, so the server's own end can still be
    // noticed.
    m_socket->flush();
    if (m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(ServerEndWaitMs);
    ::shutdown(int(m_socket->socketDescriptor()), ShutdownWrite);
    m_stage = Stage::AwaitingServer;
    m_stageClock.start();
    m_timer->start(ServerEndWaitMs);
}

void NetworkConnectionEnd::finishNow()
{
    if (m_stage == Stage::Settling) {
        m_timer->stop();
        const qint64 left = m_settleLeftMs - m_stageClock.elapsed();
        if (left > 0)
            QThread::msleep(quint64(left));
        endOwnSide();
    }
    // Tested again because endOwnSide() goes straight to Done when the connection is already gone.
    if (m_stage == Stage::AwaitingServer) {
        m_timer->stop();
        while (m_stage == Stage::AwaitingServer && m_socket->state() == QAbstractSocket::ConnectedState
               && m_stageClock.elapsed() < ServerEndWaitMs) {
            // All reads share one limit: after 400 ms the next wait is at most 100 ms. The
            // disconnected signal can call letGo() during the wait, hence the stage test in the
            // loop.
            m_socket->waitForReadyRead(int(ServerEndWaitMs - m_stageClock.elapsed()));
            m_socket->readAll();
        }
        letGo();
    }
}

void NetworkConnectionEnd::letGo()
{
    if (m_stage == Stage::Done)
        return;
    // Set before abort(), and the signals are cut first, so that closing the socket cannot lead
    // back in here.
    m_stage = Stage::Done;
    m_timer->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    emit done();
}

} // namespace ld
