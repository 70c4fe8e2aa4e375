#include "runtime/NetworkLinkAdapter.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "link/PortControl.h"
#include "link/TelnetComPortCodec.h"
#include "runtime/NetworkConnectionEnd.h"

namespace ld {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("ld::NetworkLinkAdapter", source);
}

QString failure(const QString &portName, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(portName, reason);
}

const QString Rfc2217Scheme = QStringLiteral("rfc2217");
const QString RawScheme = QStringLiteral("tcp");

} // namespace

NetworkLinkAdapter::NetworkLinkAdapter(QObject *parent)
    : LinkPort(parent)
    , m_quiet(new QTimer(this))
    , m_heldWord(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietGapMs);
    m_quiet->setTimerType(Qt::PreciseTimer);
    connect(m_quiet, &QTimer::timeout, this, &NetworkLinkAdapter::lineWentQuiet);
    m_heldWord->setSingleShot(true);
    m_heldWord->setInterval(HeldWordGapMs);
    connect(m_heldWord, &QTimer::timeout, this, [this] {
        if (!m_socket || m_lost || m_pending.isEmpty())
            return;
        m_releaseHeldWord = true;
        emit bytesArrived();
    });
}

NetworkLinkAdapter::~NetworkLinkAdapter()
{
    close();
}

bool NetworkLinkAdapter::open(const QString &portName)
{
    close();
    finishEndingConnections();
    if (!connectTo(portName))
        return false;
    m_errorString.clear();
    const QTcpSocket *socket = m_socket;
    connect(m_socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_socket && !m_lost)
            socketReadable();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == m_socket)
            connectionLost();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket == m_socket && error != QAbstractSocket::SocketTimeoutError)
            connectionLost();
    });
    m_lost = false;
    m_pending.clear();
    m_lastActivity.start();
    m_leftoverAnnounced = false;
    m_releaseHeldWord = false;
    // What came before the open belongs to no exchange of ours; Telnet's own
    // talk in it still goes through the codec, which may be in the middle of it.
    const QByteArray early = m_socket->readAll();
    if (m_telnet) {
        m_telnet->feed(early);
        m_telnet->takeData();
        m_telnet->takeEvents();
        m_socket->write(m_telnet->takeOutgoing());
    }
    return true;
}

bool NetworkLinkAdapter::connectTo(const QString &portName)
{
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
    QElapsedTimer since;
    since.start();
    auto *socket = new QTcpSocket(this);
    socket->connectToHost(url.host(), quint16(port));
    if (!socket->waitForConnected(ConnectTimeoutMs)) {
        m_errorString = failure(
            portName,
            socket->error() == QAbstractSocket::SocketTimeoutError
                ? text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "%1 秒内没有连上")).arg(ConnectTimeoutMs / 1000)
                : socket->errorString());
        socket->abort();
        delete socket;
        return false;
    }
    // A reply is one byte: it must not wait for more to fill a segment.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_telnet.reset();
    if (scheme == Rfc2217Scheme) {
        m_telnet = std::make_unique<TelnetComPortCodec>();
        m_socket = socket;
        const bool agreed = negotiate(portName, since);
        m_socket = nullptr;
        if (!agreed) {
            socket->abort();
            delete socket;
            m_telnet.reset();
            return false;
        }
    }
    m_socket = socket;
    return true;
}

bool NetworkLinkAdapter::negotiate(const QString &portName, const QElapsedTimer &since)
{
    m_socket->write(m_telnet->start());
    while (m_telnet->state() == TelnetComPortCodec::State::Negotiating) {
        const qint64 left = ConnectTimeoutMs - since.elapsed();
        if (left <= 0) {
            m_errorString = failure(
                portName,
                text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "服务器在 %1 秒内没有回答 RFC 2217 的线路设置"))
                    .arg(ConnectTimeoutMs / 1000));
            return false;
        }
        if (!m_socket->waitForReadyRead(int(left)) && m_socket->state() != QAbstractSocket::ConnectedState) {
            m_errorString = failure(
                portName, text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter", "服务器在 RFC 2217 协商中断开了连接")));
            return false;
        }
        m_telnet->feed(m_socket->readAll());
        m_socket->write(m_telnet->takeOutgoing());
    }
    m_telnet->takeData();
    m_telnet->takeEvents();
    if (m_telnet->state() == TelnetComPortCodec::State::Ready)
        return true;
    const TelnetComPortCodec::Refusal refusal = m_telnet->refusal();
    m_errorString = failure(
        portName,
        refusal.request == 0 ? text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter",
                                                      "服务器不接受 RFC 2217 的串口控制（原始 TCP 的端口请写 tcp://）"))
                             : text(QT_TRANSLATE_NOOP("ld::NetworkLinkAdapter",
                                                      "服务器没有把线路设成 115200 8N1（设置 %1 的回答是 %2）"))
                                   .arg(refusal.request)
                                   .arg(refusal.answered));
    return false;
}

void NetworkLinkAdapter::close()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    if (m_lost) {
        socket->abort();
        // Not deleted here: this may run inside one of the socket's own signals.
        socket->deleteLater();
    } else {
        auto *end = new NetworkConnectionEnd(socket, m_lastWrite.isValid() ? m_lastWrite.elapsed() : 0,
                                             m_lastWriteBytes, this);
        connect(end, &NetworkConnectionEnd::done, end, &QObject::deleteLater);
        m_ending.push_back(end);
    }
    m_telnet.reset();
    m_pending.clear();
    m_quiet->stop();
    m_heldWord->stop();
}

void NetworkLinkAdapter::finishEndingConnections()
{
    // A server that takes one connection per line would drop the one still
    // ending for the new one, and with it the last message.
    for (const QPointer<NetworkConnectionEnd> &end : std::exchange(m_ending, {}))
        if (end)
            end->finishNow();
}

bool NetworkLinkAdapter::isOpen() const
{
    return m_socket != nullptr;
}

bool NetworkLinkAdapter::write(const QByteArray &bytes)
{
    if (!m_socket || m_lost)
        return false;
    const QByteArray wire = m_telnet ? TelnetComPortCodec::escape(bytes) : bytes;
    if (m_socket->write(wire) != wire.size())
        return false;
    m_socket->flush();
    m_lastWrite.start();
    m_lastWriteBytes = bytes.size();
    return !m_lost;
}

void NetworkLinkAdapter::socketReadable()
{
    QByteArray data = m_socket->readAll();
    if (m_telnet) {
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
    bytesCameIn();
}

void NetworkLinkAdapter::bytesCameIn()
{
    m_lastActivity.start();
    m_heldWord->stop();
    m_releaseHeldWord = false;
    if (m_delivery == Delivery::Immediate) {
        m_quiet->stop();
        announceLeftover();
        return;
    }
    m_quiet->start();
    if (m_pending.size() >= FullChunk)
        emit bytesArrived();
}

void NetworkLinkAdapter::lineWentQuiet()
{
    if (!m_socket || m_lost || m_pending.isEmpty())
        return;
    if (wholeWords(m_pending.size()) < m_pending.size())
        m_heldWord->start();
    if (wholeWords(m_pending.size()) > 0)
        emit bytesArrived();
}

qint64 NetworkLinkAdapter::wholeWords(qint64 maxBytes) const
{
    const qint64 available = m_pending.size();
    if (m_delivery == Delivery::Immediate || m_releaseHeldWord || available >= maxBytes)
        return std::min(available, maxBytes);
    const auto endsWord = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    qsizetype end = available;
    while (end > 0 && !endsWord(m_pending.at(end - 1)))
        --end;
    return end;
}

QByteArray NetworkLinkAdapter::read(int maxBytes)
{
    if (!m_socket)
        return {};
    qint64 take = wholeWords(maxBytes);
    if (m_pending.size() >= maxBytes) {
        const QByteArray window = m_pending.left(maxBytes);
        qsizetype cut = window.lastIndexOf('\n');
        if (cut < 0)
            cut = std::max(window.lastIndexOf(' '), window.lastIndexOf('\t'));
        if (cut >= 0)
            take = cut + 1;
    }
    const QByteArray bytes = m_pending.left(take);
    m_pending.remove(0, take);
    if (m_pending.isEmpty())
        m_releaseHeldWord = false;
    if (!m_pending.isEmpty() && wholeWords(m_pending.size()) > 0
        && (m_delivery == Delivery::Immediate || m_pending.size() >= FullChunk || !m_quiet->isActive()))
        announceLeftover();
    return bytes;
}

qint64 NetworkLinkAdapter::quietMs() const
{
    if (!m_socket || !m_pending.isEmpty())
        return 0;
    return m_lastActivity.elapsed();
}

void NetworkLinkAdapter::setDelivery(Delivery delivery)
{
    if (m_delivery == delivery)
        return;
    m_delivery = delivery;
    if (delivery == Delivery::Immediate && !m_pending.isEmpty()) {
        m_quiet->stop();
        m_heldWord->stop();
        announceLeftover();
    }
}

void NetworkLinkAdapter::announceLeftover()
{
    if (m_lost || m_leftoverAnnounced)
        return;
    m_leftoverAnnounced = true;
    const QTcpSocket *socket = m_socket;
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (socket != m_socket)
                return;
            m_leftoverAnnounced = false;
            if (!m_lost && !m_pending.isEmpty())
                emit bytesArrived();
        },
        Qt::QueuedConnection);
}

void NetworkLinkAdapter::connectionLost()
{
    if (m_lost)
        return;
    m_lost = true;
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
