#pragma once
// A serial line behind a serial device server, over TCP: `rfc2217://HOST:PORT`
// negotiates the line's settings with the Telnet COM Port Control option,
// `tcp://HOST:PORT` is the line's bytes as they are (the server's port set to
// 115200 8N1). Hosts by IPv4 or IPv6 address ([::1]) or name.
#include <memory>
#include <QElapsedTimer>
#include <QPointer>
#include <vector>

#include "runtime/LinkPort.h"

class QTcpSocket;
class QTimer;

namespace ld {

class NetworkConnectionEnd;
class TelnetComPortCodec;

class NetworkLinkAdapter : public LinkPort {
    Q_OBJECT
public:
    explicit NetworkLinkAdapter(QObject *parent = nullptr);
    ~NetworkLinkAdapter() override;

    // Connecting and negotiating together end within this: a host that does
    // not answer is a port that cannot be opened, not a wait without end.
    static constexpr int ConnectTimeoutMs = 5000;

    bool open(const QString &portName) override;
    QString errorString() const override { return m_errorString; }
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &bytes) override;
    QByteArray read(int maxBytes) override;
    qint64 quietMs() const override;
    void setDelivery(Delivery delivery) override;
    Delivery delivery() const override { return m_delivery; }

private:
    bool connectTo(const QString &portName);
    bool negotiate(const QString &portName, const QElapsedTimer &since);
    void socketReadable();
    void connectionLost();
    void bytesCameIn();
    void lineWentQuiet();
    qint64 wholeWords(qint64 maxBytes) const;
    void announceLeftover();
    void finishEndingConnections();

    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<TelnetComPortCodec> m_telnet; // null on a raw connection
    QByteArray m_pending;                         // the line's data, not yet read
    QString m_errorString;
    bool m_lost = false;
    QElapsedTimer m_lastActivity;
    bool m_leftoverAnnounced = false;
    QTimer *m_quiet = nullptr;
    QTimer *m_heldWord = nullptr;
    bool m_releaseHeldWord = false;
    Delivery m_delivery = Delivery::Gathered;
    QElapsedTimer m_lastWrite;
    qint64 m_lastWriteBytes = 0;
    std::vector<QPointer<NetworkConnectionEnd>> m_ending; // connections still ending
};

} // namespace ld
