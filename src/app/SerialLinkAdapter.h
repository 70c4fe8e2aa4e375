#pragma once
// The serial link over Qt SerialPort. Delivers its notifications on the
// window's thread, never from inside one of its own calls, and only for the
// port that is open now.
#include <QByteArray>
#include <QObject>
#include <QStringList>

class QSerialPort;

class SerialLinkAdapter : public QObject {
    Q_OBJECT
public:
    explicit SerialLinkAdapter(QObject *parent = nullptr);
    ~SerialLinkAdapter() override;

    QStringList availablePorts() const;
    bool open(const QString &portName); // 115200 8N1
    void close();
    bool isOpen() const;
    // Queues the bytes and hands them to the driver at once. False when the
    // port has failed.
    bool write(const QByteArray &bytes);
    QByteArray read(int maxBytes);

signals:
    void bytesArrived();
    void linkLost();

private:
    // An error the port reported: a real loss of the line ends it (linkLost,
    // once); a false alarm from a read that found nothing changes nothing.
    void handlePortError(int error);
    bool lineStillUp() const;
    void resumeReading();

    QSerialPort *m_port = nullptr;
    bool m_lost = false;
    bool m_leftoverAnnounced = false; // a notification for unread bytes is queued
};
