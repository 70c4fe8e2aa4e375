/*
 * Carries a serial line over a TCP connection, either as raw bytes or wrapped in Telnet with the
 * line's settings negotiated first. An opening lives in m_opening and is driven by the socket's
 * signals, whether open() waits for it or startOpening() leaves it to the event loop; on success
 * the same socket moves to m_socket. Arriving bytes pass through the codec, if there is one, into
 * m_pending, and ArrivalDelivery hands them out from there. close() passes a live socket on to
 * finish by itself, and the next opening first brings such endings to their end.
 */
#include "runtime/NetworkLinkAdapter.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "link/PortControl.h"
#include "link/TelnetComPortCodec.h"
#include "runtime/ArrivalDelivery.h"
#include "runtime/NetworkConnectionEnd.h"

namespace ld {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("ld::NetworkLinkAdapter", source);
}

QString failure(const QString &portName, const QString &reason)
{
    // Both values go in with one arg() call, so a "%2" inside the port name is not mistaken for
    // the reason's place.
    return QStringLiteral("%1: %2").arg(portName, reason);
}

const QString Rfc2217Scheme = QStringLiteral("rfc2217");
const QString RawScheme = QStringLiteral("tcp");

} // namespace

NetworkLinkAdapter::NetworkLinkAdapter(QObject *parent)
    : LinkPort(parent)
{
    // ArrivalDelivery keeps no reference to the socket: it sees only m_pending through these
    // functions. peek leaves the bytes where they are, take removes them; asked for 100 with 30
    // pending, take returns the 30 and leaves none.
    ArrivalDelivery::Source lineData;
    lineData.available = [this] { return qint64(m_pending.size()); };
    lineData.peek = [this](qint64 maxBytes) { return m_pending.left(maxBytes); };
    lineData.take = [this](qint64 maxBytes) {
        const QByteArray bytes = m_pending.left(maxBytes);
        m_pending.remove(0, maxBytes);
        return bytes;
    };
    m_arrivals = new ArrivalDelivery(std::move(lineData), this);
    connect(m_arrivals, &ArrivalDelivery::bytesArrived, this, &LinkPort::bytesArrived);
    m_openingLimit = new QTimer(this);
    m_openingLimit->setSingleShot(true);
    connect(m_openingLimit, &QTimer::timeout, this, &NetworkLinkAdapter::openingTimedOut);
}

NetworkLinkAdapter::~NetworkLinkAdapter()
{
    close();
}

bool NetworkLinkAdapter::open(const QString &portName)
{
    close();
    if (!beginOpening(portName))
        return false;
    // The socket's signals advance the opening while it is waited for here.
    while (m_opening) {
        // Each wait gets only what is left of the one limit shared by connecting and negotiating:
        // after 1200 ms the next wait may last 3800 ms. The loop ends when a handler clears
        // m_opening, on success as on failure.
        const qint64 left = ConnectTimeoutMs - m_openingSince.elapsed();
        if (left <= 0) {
            openingTimedOut();
            break;
        }
        const QAbstractSocket::SocketState state = m_opening->state();
        // Connected but still opening means a negotiation is under way: a raw connection leaves
        // m_opening as soon as it connects.
        if (state == QAbstractSocket::ConnectedState)
            m_opening->waitForReadyRead(int(left));
        else if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState)
            m_opening->waitForConnected(int(left));
        else // ended without a signal of its own
            openingError(int(m_opening->error()));
    }
    return m_socket != nullptr;
}

// Returns true even for a name that cannot be used; the outcome comes later through opened() or
// notOpened(). The flag for that is set after beginOpening(), which clears it.
bool NetworkLinkAdapter::startOpening(const QString &portName)
{
    close();
    if (beginOpening(portName)) {
        m_openingAnnounced = true;
        m_openingLimit->start(ConnectTimeoutMs);
        return true;
    }
    // A name that says no server: told like any other failure.
    m_openingAnnounced = true;
    announceNotOpened();
    return true;
}

// Expects close() to have run, since it overwrites m_opening and the codec. False means the name
// was refused and no socket was made.
bool NetworkLinkAdapter::beginOpening(const QString &portName)
{
    finishEndingConnections();
    // A new number makes a notOpened() still queued from an earlier opening stale.
    ++m_openings;
    m_openingAnnounced = false;
    const QUrl url(portName.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const int port = url.port();
    if (!url.isValid() || (scheme != Rfc2217Scheme && scheme != RawScheme) || url.host().isEmpty() || port < 1
        || !url.userInfo().isEmpty() || !(url.path().isEmpty() || url.path() == QStringLiteral("/")) || url.hasQuery()
        || url.hasFragment()) {
        m_errorString = failure(
            portName,
            text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "网络端口写作 rfc2217://主机:端口 或 tcp://主机:端口")));
        return false;
    }
    m_openingName = portName;
    m_openingSince.start();
    m_openingConnected = false;
    // From here on a null codec is what marks the connection as raw.
    m_telnet.reset();
    if (scheme == Rfc2217Scheme)
        m_telnet = std::make_unique<TelnetComPortCodec>();
    auto *socket = new QTcpSocket(this);
    m_opening = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket == m_opening)
            openingConnected();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_opening)
            openingReadable();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket == m_opening)
            openingError(int(error));
    });
    socket->connectToHost(url.host(), quint16(port));
    return true;
}

void NetworkLinkAdapter::openingConnected()
{
    // A reply is one byte: it must not wait for more to fill a segment.
    m_opening->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_openingConnected = true;
    if (!m_telnet) {
        openingSucceeded();
        return;
    }
    m_opening->write(m_telnet->start());
    m_opening->flush();
}

void NetworkLinkAdapter::openingReadable()
{
    if (!m_telnet)
        return; // a raw connection is open before anything arrives
    m_telnet->feed(m_opening->readAll());
    // Written before the state is checked, so the codec's last replies go out even when this input
    // has ended the negotiation.
    m_opening->write(m_telnet->takeOutgoing());
    if (m_telnet->state() == TelnetComPortCodec::State::Negotiating)
        return;
    // Line data and events that came along with the final answers date from before the open and
    // are dropped.
    m_telnet->takeData();
    m_telnet->takeEvents();
    if (m_telnet->state() == TelnetComPortCodec::State::Ready) {
        openingSucceeded();
        return;
    }
    // Request 0 stands for no particular setting, so the message speaks of the control as a whole;
    // any other value is shown with the server's answer to it.
    const TelnetComPortCodec::Refusal refusal = m_telnet->refusal();
    openingFailed(refusal.request == 0
                      ? text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter",
                                               "服务器不接受 RFC 2217 的串口控制（原始 TCP 的端口请写 tcp://）"))
                      : text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter",
                                               "服务器没有把线路设成 115200 8N1（设置 %1 的回答是 %2）"))
                            .arg(refusal.request)
                            .arg(refusal.answered));
}

void NetworkLinkAdapter::openingError(int error)
{
    if (QAbstractSocket::SocketError(error) == QAbstractSocket::SocketTimeoutError)
        return; // a wait's own limit: the opening's limit decides
    // Once connected, the message names the broken negotiation; before that, the socket's own text
    // tells why the host was not reached.
    if (m_openingConnected)
        openingFailed(text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "服务器在 RFC 2217 协商中断开了连接")));
    else
        openingFailed(m_opening->errorString());
}

void NetworkLinkAdapter::openingTimedOut()
{
    if (!m_opening)
        return;
    openingFailed(
        m_openingConnected
            ? text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "服务器在 %1 秒内没有回答 RFC 2217 的线路设置"))
                  .arg(ConnectTimeoutMs / 1000)
            : text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "%1 秒内没有连上")).arg(ConnectTimeoutMs / 1000));
}

void NetworkLinkAdapter::openingFailed(const QString &reason)
{
    // Set before notOpened() is queued, so its receiver can read errorString(). A waiting open()
    // gets no signal, only false.
    m_errorString = failure(m_openingName, reason);
    dropOpening();
    m_telnet.reset();
    if (m_openingAnnounced)
        announceNotOpened();
}

void NetworkLinkAdapter::announceNotOpened()
{
    // Never from inside a call of the caller's or the socket's own signal.
    const quint64 opening = m_openings;
    QMetaObject::invokeMethod(
        this,
        [this, opening] {
            if (opening == m_openings)
                emit notOpened();
        },
        Qt::QueuedConnection);
}

void NetworkLinkAdapter::dropOpening()
{
    m_openingLimit->stop();
    QTcpSocket *socket = std::exchange(m_opening, nullptr);
    if (!socket)
        return;
    // Cut loose before abort(), so that nothing the socket emits while aborting comes back into
    // this object.
    socket->disconnect(this);
    socket->abort();
    // Not deleted here: this may run inside one of the socket's own signals.
    socket->deleteLater();
}

void NetworkLinkAdapter::openingSucceeded()
{
    m_openingLimit->stop();
    QTcpSocket *socket = std::exchange(m_opening, nullptr);
    // The opening's handlers go before those of the open connection are attached, so each signal
    // has one meaning at a time.
    socket->disconnect(this);
    m_socket = socket;
    m_errorString.clear();
    connect(m_socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_socket && !m_lost)
            socketReadable();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == m_socket)
            connectionLost();
    });
    // A time-out belongs to a wait, not to the connection, and is no loss.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket == m_socket && error != QAbstractSocket::SocketTimeoutError)
            connectionLost();
    });
    m_lost = false;
    m_pending.clear();
    m_arrivals->opened();
    // What came before the open belongs to no exchange of ours; Telnet's own
    // talk in it still goes through the codec, which may be in the middle of it.
    const QByteArray early = m_socket->readAll();
    if (m_telnet) {
        m_telnet->feed(early);
        m_telnet->takeData();
        m_telnet->takeEvents();
        m_socket->write(m_telnet->takeOutgoing());
    }
    if (!m_openingAnnounced)
        return;
    // A close() before the event loop turns empties m_socket, and this notice is then dropped.
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (socket == m_socket)
                emit opened();
        },
        Qt::QueuedConnection);
}

void NetworkLinkAdapter::close()
{
    // A cancelled opening ends silently: neither opened() nor notOpened() follows.
    if (m_opening) {
        ++m_openings;
        dropOpening();
        m_telnet.reset();
    }
    if (!m_socket)
        return;
    // Cleared first, so that a queued opened() or linkLost() for this socket finds it is no longer
    // the current one.
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    if (m_lost) {
        socket->abort();
        // Not deleted here: this may run inside one of the socket's own signals.
        socket->deleteLater();
    } else {
        // A connection still alive is not cut off, as its last bytes may be on their way.
        // isValid() guards against asking the elapsed time of a timer never started.
        auto *end = new NetworkConnectionEnd(socket, m_lastWrite.isValid() ? m_lastWrite.elapsed() : 0,
                                             m_lastWriteBytes, this);
        connect(end, &NetworkConnectionEnd::done, end, &QObject::deleteLater);
        m_ending.push_back(end);
    }
    m_telnet.reset();
    m_pending.clear();
    m_arrivals->closed();
}

// Endings that are done delete themselves, which leaves null entries here to skip; the list is
// emptied before the first finishNow() runs.
void NetworkLinkAdapter::finishEndingConnections()
{
    // A server that takes one connection per line would drop the one still
    // ending for the new one, and with it the last message.
    for (const QPointer<NetworkConnectionEnd> &end : std::exchange(m_ending, {}))
        if (end)
            end->finishNow();
}

// Stays true after the connection is lost, until close() is called.
bool NetworkLinkAdapter::isOpen() const
{
    return m_socket != nullptr;
}

bool NetworkLinkAdapter::write(const QByteArray &bytes)
{
    if (!m_socket || m_lost)
        return false;
    // Telnet sends a data byte of 255 twice, so three bytes with one 255 among them become four on
    // the wire. The write is checked against that longer size, while m_lastWriteBytes keeps the
    // three.
    const QByteArray wire = m_telnet ? TelnetComPortCodec::escape(bytes) : bytes;
    if (m_socket->write(wire) != wire.size())
        return false;
    m_socket->flush();
    m_lastWrite.start();
    m_lastWriteBytes = bytes.size();
    // flush() may itself meet a broken connection and set m_lost through the error handler, so it
    // is looked at again.
    return !m_lost;
}

void NetworkLinkAdapter::socketReadable()
{
    QByteArray data = m_socket->readAll();
    if (m_telnet) {
        // One read can mix line data with Telnet commands: the codec takes it all, its answers go
        // back at once, and only the line's own bytes remain in data.
        m_telnet->feed(data);
        m_telnet->takeEvents();
        const QByteArray answer = m_telnet->takeOutgoing();
        if (!answer.isEmpty())
            m_socket->write(answer);
        data = m_telnet->takeData();
    }
    if (data.isEmpty())
        return; // Telnet's own talk: nothing came over the line
    m_pending += data;
    m_arrivals->bytesCameIn();
}

QByteArray NetworkLinkAdapter::read(int maxBytes)
{
    // Bytes that arrived before a loss can still be read, because m_socket stays set until
    // close().
    return m_socket ? m_arrivals->read(maxBytes) : QByteArray();
}

qint64 NetworkLinkAdapter::quietMs() const
{
    return m_socket ? m_arrivals->quietMs() : 0;
}

void NetworkLinkAdapter::setDelivery(Delivery delivery)
{
    m_arrivals->setDelivery(delivery);
}

LinkPort::Delivery NetworkLinkAdapter::delivery() const
{
    return m_arrivals->delivery();
}

void NetworkLinkAdapter::connectionLost()
{
    // One broken connection can raise both errorOccurred and disconnected; only the first counts,
    // so linkLost() is queued once.
    if (m_lost)
        return;
    m_lost = true;
    m_arrivals->lost();
    // Never from inside the socket's own signal: the receiver closes the link.
    const QTcpSocket *socket = m_socket;
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (socket == m_socket)
                emit linkLost();
        },
        Qt::QueuedConnection);
}

} // namespace ld
