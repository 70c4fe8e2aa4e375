#pragma once
// A serial line behind a serial device server, over TCP: `rfc2217://HOST:PORT`
// negotiates the line's settings with the Telnet COM Port Control option,
// `tcp://HOST:PORT` is the line's bytes as they are (the server's port set to
// 115200 8N1). Hosts by IPv4 or IPv6 address ([::1]) or name.
#include <memory>
#include <QElapsedTimer>

#include "runtime/LinkPort.h"

class QTcpSocket;

namespace ld {

class ArrivalDelivery;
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
    Delivery delivery() const override;

private:
    bool connectTo(const QString &portName);
    bool negotiate(const QString &portName, const QElapsedTimer &since);
    void socketReadable();
    void connectionLost();

    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<TelnetComPortCodec> m_telnet; // null on a raw connection
    QByteArray m_pending;                         // the line's data, not yet read
    QString m_errorString;
    bool m_lost = false;
    ArrivalDelivery *m_arrivals;
};

} // namespace ld
