#pragma once
// The serial link over Qt SerialPort. Delivers its notifications on the
// window's thread, and only for the port that is open now.
#include <QByteArray>
#include <QObject>
#include <QStringList>

class SerialLinkAdapter : public QObject {
    Q_OBJECT
public:
    explicit SerialLinkAdapter(QObject *parent = nullptr);
    ~SerialLinkAdapter() override;

    QStringList availablePorts() const;
    bool open(const QString &portName); // 115200 8N1
    void close();
    bool isOpen() const;
    bool write(const QByteArray &bytes);
    QByteArray read(int maxBytes);

signals:
    void bytesArrived();
    void linkLost();
};
