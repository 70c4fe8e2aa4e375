#pragma once
// A serial port of this machine, over Qt SerialPort. Delivers its notifications on the
// window's thread, never from inside one of its own calls, and only for the
// port that is open now.
#include <memory>
#include <vector>
#include <QByteArray>
#include <QHash>
#include <QSemaphore>
#include <QStringList>

#include "runtime/LinkPort.h"

class QSerialPort;

namespace ld {

class ArrivalDelivery;

class SerialLinkAdapter : public LinkPort {
    Q_OBJECT
public:
    explicit SerialLinkAdapter(QObject *parent = nullptr);
    ~SerialLinkAdapter() override;

    QStringList availablePorts();
    // What the system said of a port the last availablePorts() listed: its
    // description and USB vendor:product id, "USB-Serial CH340 [USB 1a86:7523]".
    QString portDetails(const QString &portName) const { return m_portDetails.value(portName); }
    // The USB adapter's serial number, where the last availablePorts() found one.
    QString serialNumber(const QString &portName) const { return m_serialNumbers.value(portName); }
    bool open(const QString &portName) override; // 115200 8N1
    // Starts opening the port on another thread; the next open() of that
    // port takes it. Opening a POSIX port writes its lock file through to the
    // disk (2 ms on a busy machine): several adapters' ports opened ahead wait
    // for their disks side by side, not one after the other.
    void openAhead(const QString &portName);
    // Why the last open failed, in the system's words with the port's name;
    // empty after an open that succeeded.
    QString errorString() const override { return m_errorString; }
    void close() override;
    bool isOpen() const override;
    // Queues the bytes and hands them to the driver at once. False when the
    // port has failed.
    bool write(const QByteArray &bytes) override;
    // What has arrived, at most maxBytes. When more is waiting, a text is cut
    // after its last line end (else its last blank) within maxBytes, so that
    // no number is cut in two. Gathered, a word still open at the end waits
    // for the rest of it, or for the line's long silence (HeldWordGapMs).
    QByteArray read(int maxBytes) override;
    // How long the line has been silent: since the last arrival or the open,
    // whichever came later; 0 while arrived bytes wait to be read.
    qint64 quietMs() const override;

    void setDelivery(Delivery delivery) override;
    Delivery delivery() const override;

private:
    // An error the port reported: a real loss of the line ends it (linkLost,
    // once); a false alarm from a read that found nothing changes nothing.
    void handlePortError(int error);
    bool lineStillUp() const;
    void resumeReading();
    bool driverHoldsMore() const;
    QSerialPort *takeOpenedAhead(const QString &portName);
    void closeAside(QSerialPort *port, bool lost);
    void waitForClosesAside();

    QSerialPort *m_port = nullptr;
    // The port opened ahead, open or with the reason it is not, once `done`
    // is released. Shared with the thread that opens it.
    struct OpeningAhead {
        QSemaphore done;
        QSerialPort *port = nullptr;
    };
    std::shared_ptr<OpeningAhead> m_openingAhead;
    QString m_openedAheadName;
    // Ports being closed on other threads: each released once its port is closed.
    std::vector<std::shared_ptr<QSemaphore>> m_closingAside;
    QString m_errorString;
    QHash<QString, QString> m_portDetails;
    QHash<QString, QString> m_serialNumbers;
    bool m_lost = false;
    ArrivalDelivery *m_arrivals;
};

} // namespace ld
