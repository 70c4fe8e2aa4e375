#pragma once
// The link's port, of whichever kind its name says: a network port for an
// `rfc2217://` or `tcp://` name, else a serial port of this machine. What runs
// the link above it never knows which kind it has.
#include <QStringList>

#include "runtime/LinkPort.h"

namespace ld {

class NetworkLinkAdapter;
class SerialLinkAdapter;

class LinkAdapter : public LinkPort {
    Q_OBJECT
public:
    explicit LinkAdapter(QObject *parent = nullptr);
    ~LinkAdapter() override;

    // The system's serial ports; a network port is typed, never listed.
    QStringList availablePorts();
    QString portDetails(const QString &portName) const;
    // The USB adapter's serial number of a listed serial port; none for a network port.
    QString serialNumber(const QString &portName) const;
    // Starts opening a serial port ahead (see SerialLinkAdapter::openAhead); a
    // network port opens when asked.
    void openAhead(const QString &portName);

    bool open(const QString &portName) override;
    bool startOpening(const QString &portName) override;
    QString errorString() const override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray &bytes) override;
    QByteArray read(int maxBytes) override;
    qint64 quietMs() const override;
    void setDelivery(Delivery delivery) override;
    Delivery delivery() const override { return m_delivery; }

private:
    LinkPort *portFor(const QString &portName) const;

    SerialLinkAdapter *m_serial;
    NetworkLinkAdapter *m_network;
    LinkPort *m_current; // the kind opened last, or tried last
    Delivery m_delivery = Delivery::Gathered;
};

} // namespace ld
