/*
 * Passes link calls to one of two ports, serial or network, and relays that port's signals as its
 * own. The name given to open() or startOpening() picks the port, which stays current after a
 * failure or a close, so errorString() still answers for the last attempt. Listing and describing
 * ports goes to the serial side whichever port is current.
 */
#include "runtime/LinkAdapter.h"

#include "link/PortControl.h"
#include "runtime/NetworkLinkAdapter.h"
#include "runtime/SerialLinkAdapter.h"

namespace ld {

LinkAdapter::LinkAdapter(QObject *parent)
    : LinkPort(parent)
    , m_serial(new SerialLinkAdapter(this))
    , m_network(new NetworkLinkAdapter(this))
    , m_current(m_serial)
{
    // Only the kind opened last, or tried last, speaks for the link.
    for (LinkPort *port : {static_cast<LinkPort *>(m_serial), static_cast<LinkPort *>(m_network)}) {
        for (auto signal : {&LinkPort::bytesArrived, &LinkPort::linkLost, &LinkPort::opened, &LinkPort::notOpened}) {
            // Both ports stay connected for good; the comparison is made when a signal comes, so a
            // late one from the port switched away from is dropped.
            connect(port, signal, this, [this, port, signal] {
                if (port == m_current)
                    emit(this->*signal)();
            });
        }
    }
}

LinkAdapter::~LinkAdapter() = default;

QStringList LinkAdapter::availablePorts()
{
    return m_serial->availablePorts();
}

QString LinkAdapter::portDetails(const QString &portName) const
{
    return m_serial->portDetails(portName);
}

QString LinkAdapter::serialNumber(const QString &portName) const
{
    return m_serial->serialNumber(portName);
}

void LinkAdapter::openAhead(const QString &portName)
{
    if (!isNetworkPortName(portName))
        m_serial->openAhead(portName);
}

LinkPort *LinkAdapter::portFor(const QString &portName) const
{
    return isNetworkPortName(portName) ? static_cast<LinkPort *>(m_network) : static_cast<LinkPort *>(m_serial);
}

bool LinkAdapter::open(const QString &portName)
{
    // The old port is closed before m_current changes, since close() reaches only the current one.
    // The new port may still have an older delivery mode, so it is set before opening.
    m_current->close();
    m_current = portFor(portName);
    m_current->setDelivery(m_delivery);
    return m_current->open(portName);
}

bool LinkAdapter::startOpening(const QString &portName)
{
    // The switch happens even when false is returned; an open() of the same name then closes and
    // sets up the same port again, which leads to the same state.
    m_current->close();
    m_current = portFor(portName);
    m_current->setDelivery(m_delivery);
    return m_current->startOpening(portName);
}

QString LinkAdapter::errorString() const
{
    return m_current->errorString();
}

void LinkAdapter::close()
{
    m_current->close();
}

bool LinkAdapter::isOpen() const
{
    return m_current->isOpen();
}

bool LinkAdapter::write(const QByteArray &bytes)
{
    return m_current->write(bytes);
}

QByteArray LinkAdapter::read(int maxBytes)
{
    return m_current->read(maxBytes);
}

qint64 LinkAdapter::quietMs() const
{
    return m_current->quietMs();
}

void LinkAdapter::setDelivery(Delivery delivery)
{
    m_delivery = delivery;
    m_current->setDelivery(delivery);
}

} // namespace ld
