#include "runtime/SerialLinkAdapter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSemaphore>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>

#include "runtime/ArrivalDelivery.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>
#endif

namespace ld {

namespace {

// What this tool adds to the system's reason, in the operator's language.
QString hint(const char *text)
{
    return QCoreApplication::translate("ld::SerialLinkAdapter", text);
}

// On POSIX systems a port in use is held through a lock file naming its
// holder's process id; saying who holds it saves the operator a search.
QString lockHolder(const QString &portName)
{
#ifdef Q_OS_UNIX
    // Named as Qt names it: the device below /dev with '/' as '_' (pts_5, ttyUSB0).
    QString device = portName;
    if (device.startsWith(QStringLiteral("/dev/")))
        device = device.mid(5);
    device.replace(u'/', u'_');
    for (const QString &folder : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QDir::tempPath()}) {
        QFile lock(folder + QStringLiteral("/LCK..") + device);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        // The process id comes first: alone, space-padded (UUCP style), or
        // followed by the program's name on lines of its own (Qt's QLockFile).
        const QStringList lines = QString::fromLocal8Bit(lock.read(256)).split(u'\n');
        const qint64 pid = lines.value(0).trimmed().toLongLong();
        if (pid <= 0)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
        if (name.isEmpty())
            name = lines.value(1).trimmed();
        return name.isEmpty() ? hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter", "进程 %1")).arg(pid)
                              : hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter", "%1（进程 %2）")).arg(name).arg(pid);
    }
#else
    Q_UNUSED(portName);
#endif
    return {};
}

// Whether this user may open the device at all; a port that refuses an
// allowed user is held by another program.
bool mayOpenDevice(const QString &portName)
{
#ifdef Q_OS_UNIX
    const QString device = portName.startsWith(u'/') ? portName : QStringLiteral("/dev/") + portName;
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
#else
    Q_UNUSED(portName);
    return true;
#endif
}

QString openFailureReason(const QString &portName, QSerialPort::SerialPortError error, const QString &systemText)
{
    QString reason = QStringLiteral("%1: %2").arg(portName, systemText);
    if (error == QSerialPort::DeviceNotFoundError)
        return reason
            + hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter",
                                     "（未找到：转换器插好了吗？串口列表列出的是现有的串口）"));
    if (error != QSerialPort::PermissionError)
        return reason;
    const QString holder = lockHolder(portName);
    if (!holder.isEmpty())
        return reason + hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter", "（被 %1 占用）")).arg(holder);
    if (mayOpenDevice(portName))
        return reason + hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter", "（被另一个程序占用）"));
#ifdef Q_OS_UNIX
    reason += hint(QT_TRANSLATE_NOOP("ld::SerialLinkAdapter",
                                     "（请把您的用户加入 'dialout' 组后重新登录；或安装"
                                     " /usr/share/doc/lamp-draw-config/examples/ 中的 udev 规则）"));
#endif
    return reason;
}

constexpr int CloseWaitMs = 500;

// Qt SerialPort's Windows backend signals from inside its overlapped-I/O
// notifier, and closing the port destroys that notifier: a close (or a modal
// box that lets a queued close run) from inside the reply handling reads freed
// memory once the notifier's dispatch resumes. There the port's news reaches
// the exchange on the next turn of the event loop, and a close also waits for
// that turn. The POSIX backend has no such notifier; it keeps the direct path.
#ifdef Q_OS_WIN
constexpr bool OutsidePortNotifications = true;
#else
constexpr bool OutsidePortNotifications = false;
#endif
constexpr Qt::ConnectionType PortNotification = OutsidePortNotifications ? Qt::QueuedConnection : Qt::AutoConnection;
const char *const ClosingProperty = "ld_closing";

// The Windows backend's notifiers stay on the thread that opened the port,
// and Windows has no lock file to wait for: there a port opens when asked.
// Elsewhere closing removes the lock file (a millisecond or more on a busy
// disk): a thread of its own does it, so that other ports' exchanges on this
// thread do not wait for it.
#ifdef Q_OS_WIN
constexpr bool OpensAhead = false;
constexpr bool ClosesAside = false;
#else
constexpr bool OpensAhead = true;
constexpr bool ClosesAside = true;
#endif

// Threads kept for opening ports ahead and closing them aside: each waits on
// the disk for the port's lock file, so several wait side by side; starting
// a thread for every port cost the window's thread more than the waits (a
// quarter of a millisecond each with 32 ports).
constexpr int PortThreads = 16;
Q_GLOBAL_STATIC(QThreadPool, portThreads)

QThreadPool &portThreadPool()
{
    portThreads->setMaxThreadCount(PortThreads);
    return *portThreads;
}

QSerialPort *newPort(const QString &portName)
{
    auto *port = new QSerialPort;
    port->setPortName(portName);
    port->setBaudRate(QSerialPort::Baud115200);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    return port;
}

void finishClose(QSerialPort *port, bool lost)
{
    if (!lost && port->bytesToWrite() > 0)
        port->waitForBytesWritten(CloseWaitMs);
    port->close();
}

// Closes a port whose close is still waiting for its turn, at once: before
// the same port is opened again, or when the adapter goes.
void finishPendingCloses(QObject *adapter)
{
    const auto ports = adapter->findChildren<QSerialPort *>(Qt::FindDirectChildrenOnly);
    for (QSerialPort *port : ports) {
        if (port->property(ClosingProperty).toBool() && port->isOpen())
            finishClose(port, false);
    }
}

} // namespace

SerialLinkAdapter::SerialLinkAdapter(QObject *parent)
    : LinkPort(parent)
{
    ArrivalDelivery::Source driverBuffer;
    driverBuffer.available = [this] { return m_port->bytesAvailable(); };
    driverBuffer.peek = [this](qint64 maxBytes) { return m_port->peek(maxBytes); };
    driverBuffer.take = [this](qint64 maxBytes) { return m_port->read(maxBytes); };
    driverBuffer.systemHoldsMore = [this] { return driverHoldsMore(); };
    m_arrivals = new ArrivalDelivery(std::move(driverBuffer), this);
    connect(m_arrivals, &ArrivalDelivery::bytesArrived, this, &LinkPort::bytesArrived);
}

SerialLinkAdapter::~SerialLinkAdapter()
{
    delete takeOpenedAhead({});
    close();
    finishPendingCloses(this);
    waitForClosesAside();
}

QStringList SerialLinkAdapter::availablePorts()
{
    QStringList names;
    m_portDetails.clear();
    m_serialNumbers.clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        names << info.portName();
        QString details = info.description();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            details += QStringLiteral(" [USB %1:%2]")
                           .arg(info.vendorIdentifier(), 4, 16, QChar(u'0'))
                           .arg(info.productIdentifier(), 4, 16, QChar(u'0'));
        m_portDetails.insert(info.portName(), details.trimmed());
        if (!info.serialNumber().isEmpty())
            m_serialNumbers.insert(info.portName(), info.serialNumber());
    }
    return names;
}

bool SerialLinkAdapter::open(const QString &portName)
{
    close();
    finishPendingCloses(this);
    waitForClosesAside(); // the port's lock file is gone before it is opened again
    QSerialPort *port = takeOpenedAhead(portName);
    if (!port) {
        port = newPort(portName);
        port->open(QIODevice::ReadWrite);
    }
    port->setParent(this);
    if (!port->isOpen()) {
        m_errorString = openFailureReason(portName, port->error(), port->errorString());
        delete port;
        return false;
    }
    m_errorString.clear();
    // Whatever the line held before this open belongs to no exchange of ours.
    port->clear(QSerialPort::AllDirections);
    port->readAll();

    // Each connection names its port: a late signal of a port closed since
    // (or of an earlier one) is dropped.
    connect(
        port, &QSerialPort::readyRead, this,
        [this, port] {
            if (port == m_port && !m_lost)
                m_arrivals->bytesCameIn();
        },
        PortNotification);
    connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError error) {
        if (port == m_port)
            handlePortError(int(error));
    });
    m_port = port;
    m_lost = false;
    m_arrivals->opened();
    return true;
}

void SerialLinkAdapter::openAhead(const QString &portName)
{
    if (!OpensAhead || m_port || m_openingAhead)
        return;
    finishPendingCloses(this);
    waitForClosesAside();
    m_openedAheadName = portName;
    QThread *ownThread = thread();
    auto opening = std::make_shared<OpeningAhead>();
    m_openingAhead = opening;
    portThreadPool().start([opening, portName, ownThread] {
        QSerialPort *port = newPort(portName);
        port->open(QIODevice::ReadWrite);
        // Its notifiers follow it, re-armed on the adapter's thread.
        port->moveToThread(ownThread);
        opening->port = port;
        opening->done.release();
    });
}

// The port opened ahead under this name, open or with the reason it is not;
// null when none was. One under another name is closed.
QSerialPort *SerialLinkAdapter::takeOpenedAhead(const QString &portName)
{
    if (!m_openingAhead)
        return nullptr;
    const std::shared_ptr<OpeningAhead> opening = std::exchange(m_openingAhead, nullptr);
    opening->done.acquire();
    QSerialPort *port = opening->port;
    if (m_openedAheadName == portName)
        return port;
    delete port;
    return nullptr;
}

void SerialLinkAdapter::close()
{
    if (!m_port)
        return;
    QSerialPort *port = m_port;
    m_port = nullptr;
    m_arrivals->closed();
    port->disconnect(this);
    const bool lost = m_lost;
    if (OutsidePortNotifications) {
        port->setProperty(ClosingProperty, true);
        QTimer::singleShot(0, port, [port, lost] {
            if (port->isOpen())
                finishClose(port, lost);
            port->deleteLater();
        });
        return;
    }
    if (ClosesAside) {
        // Handed over on the next turn of the event loop: this may run inside
        // one of the port's own signals.
        port->setProperty(ClosingProperty, true);
        QTimer::singleShot(0, port, [this, port, lost] {
            if (port->isOpen())
                closeAside(port, lost);
            else // an open of the port since has closed it at once
                port->deleteLater();
        });
        return;
    }
    finishClose(port, lost);
    // Not deleted here: this may run inside one of the port's own signals.
    port->deleteLater();
}

void SerialLinkAdapter::closeAside(QSerialPort *port, bool lost)
{
    // Closes that have ended leave; the rest are waited for before the next open.
    m_closingAside.erase(std::remove_if(m_closingAside.begin(), m_closingAside.end(),
                                        [](const std::shared_ptr<QSemaphore> &done) { return done->available() > 0; }),
                         m_closingAside.end());
    auto done = std::make_shared<QSemaphore>();
    m_closingAside.push_back(done);
    // Pushed out of every thread, its notifiers off; the closing thread takes
    // it in (an object of no thread may be pulled), closes and deletes it.
    port->setParent(nullptr);
    port->moveToThread(nullptr);
    portThreadPool().start([port, lost, done] {
        port->moveToThread(QThread::currentThread());
        finishClose(port, lost);
        delete port;
        done->release();
    });
}

void SerialLinkAdapter::waitForClosesAside()
{
    for (const std::shared_ptr<QSemaphore> &done : m_closingAside)
        done->acquire();
    m_closingAside.clear();
}

bool SerialLinkAdapter::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool SerialLinkAdapter::write(const QByteArray &bytes)
{
    if (!isOpen() || m_lost)
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the driver now rather than on the next pass of the
    // event loop: the controller's answer comes sooner.
    m_port->flush();
    return !m_lost;
}

qint64 SerialLinkAdapter::quietMs() const
{
    return isOpen() ? m_arrivals->quietMs() : 0;
}

void SerialLinkAdapter::setDelivery(Delivery delivery)
{
    m_arrivals->setDelivery(delivery);
}

LinkPort::Delivery SerialLinkAdapter::delivery() const
{
    return m_arrivals->delivery();
}

QByteArray SerialLinkAdapter::read(int maxBytes)
{
    return isOpen() ? m_arrivals->read(maxBytes) : QByteArray();
}

bool SerialLinkAdapter::driverHoldsMore() const
{
#ifdef Q_OS_UNIX
    pollfd p{int(m_port->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
#else
    return false;
#endif
}

void SerialLinkAdapter::handlePortError(int error)
{
    if (!m_port || m_lost)
        return;
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::UnknownError:
        break;
    default:
        return; // time-outs of waits, settings the line refused: the line is fine
    }
    if (lineStillUp()) {
        // Qt reports a read that found nothing as a resource error and stops
        // reading; the line itself is fine, so read on.
        m_port->clearError();
        resumeReading();
        return;
    }
    m_lost = true;
    m_arrivals->lost();
    // Never from inside the call that met the failure: the receiver closes
    // the link, which must not happen under the port's feet.
    QSerialPort *port = m_port;
    QMetaObject::invokeMethod(
        this,
        [this, port] {
            if (port == m_port)
                emit linkLost();
        },
        Qt::QueuedConnection);
}

bool SerialLinkAdapter::lineStillUp() const
{
#ifdef Q_OS_UNIX
    pollfd p{int(m_port->handle()), POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void SerialLinkAdapter::resumeReading()
{
    // The port's own read notifier is the one Qt switched off.
    const auto notifiers = m_port->findChildren<QSocketNotifier *>();
    for (QSocketNotifier *notifier : notifiers) {
        if (notifier->type() == QSocketNotifier::Read)
            notifier->setEnabled(true);
    }
}

} // namespace ld
