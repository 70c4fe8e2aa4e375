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

class ArrivalDelivery;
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
    bool startOpening(const QString &portName) override;
    QString errorString() const override { return m_errorString; }
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &bytes) override;
    QByteArray read(int maxBytes) override;
    qint64 quietMs() const override;
    void setDelivery(Delivery delivery) override;
    Delivery delivery() const override;

private:
    // Opening runs on the socket's signals, whether the caller waits for it
    // (open) or not (startOpening): one path for both.
    bool beginOpening(const QString &portName);
    void openingConnected();
    void openingReadable();
    void openingError(int error);
    void openingTimedOut();
    void openingFailed(const QString &reason);
    void announceNotOpened();
    void openingSucceeded();
    void dropOpening();
    void socketReadable();
    void connectionLost();
    void finishEndingConnections();

    QTcpSocket *m_socket = nullptr;
    // The connection being made and negotiated, the name it was asked for
    // and since when; the limit's timer when nobody waits for it.
    QTcpSocket *m_opening = nullptr;
    QString m_openingName;
    QElapsedTimer m_openingSince;
    QTimer *m_openingLimit;
    bool m_openingConnected = false;              // connected, negotiating the line
    bool m_openingAnnounced = false;              // opened() or notOpened() tell its end
    quint64 m_openings = 0;                       // a notice of an opening cancelled since is dropped
    std::unique_ptr<TelnetComPortCodec> m_telnet; // null on a raw connection
    QByteArray m_pending;                         // the line's data, not yet read
    QString m_errorString;
    bool m_lost = false;
    ArrivalDelivery *m_arrivals;
    QElapsedTimer m_lastWrite;
    qint64 m_lastWriteBytes = 0;
    std::vector<QPointer<NetworkConnectionEnd>> m_ending; // connections still ending
};

} // namespace ld
