#pragma once
// ser2net (Debian's package), started by a test in front of pseudo-terminals
// on free local ports, with a configuration of its own in a temporary folder,
// and stopped at the end. Empty ports when ser2net is not installed or did not
// come up.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

class Ser2netProcess {
public:
    // How a connection is offered: the server's accepter stack and the line
    // settings it opens the device with.
    struct Line {
        QString device;
        QString accepter = QStringLiteral("telnet(rfc2217)"); // "" for raw TCP, "telnet" without the option
        QString settings = QStringLiteral("115200n81");
        // The server's own options for this line, "name: value" each.
        QStringList options = {};
        QString transport = QStringLiteral("tcp");                    // "tcp(nodelay)": replies not held back by Nagle
        QHostAddress address = QHostAddress(QHostAddress::LocalHost); // where the server listens: ::1 for IPv6
    };

    ~Ser2netProcess() { stop(); }

    static QString program()
    {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
        return onPath.isEmpty()
            ? QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/local/sbin"})
            : onPath;
    }

    // A port nothing listens on, now.
    static quint16 freePort(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
    {
        QTcpServer server;
        server.listen(address, 0);
        return server.serverPort();
    }

    // The local TCP port of each line, in order; empty when it did not start.
    QList<quint16> start(const QList<Line> &lines)
    {
        QList<quint16> ports;
        QByteArray yaml;
        for (int i = 0; i < lines.size(); ++i) {
            const Line &line = lines.at(i);
            ports << freePort(line.address);
            const QString stack = line.accepter.isEmpty() ? QString() : line.accepter + u',';
            const QString host = line.address.protocol() == QAbstractSocket::IPv6Protocol
                ? QStringLiteral("ipv6,") + line.address.toString()
                : line.address.toString();
            yaml += QStringLiteral("connection: &line%1\n"
                                   "  accepter: %2%6,%7,%3\n"
                                   "  connector: serialdev,%4,%5,local\n")
                        .arg(i)
                        .arg(stack)
                        .arg(ports.last())
                        .arg(line.device, line.settings, line.transport, host)
                        .toUtf8();
            // The connection that found the server up may still hold the line
            // when the test's own comes: the newer one takes it over.
            const QStringList options = QStringList{QStringLiteral("kickolduser: true")} + line.options;
            yaml += "  options:\n    " + options.join(QStringLiteral("\n    ")).toUtf8() + '\n';
        }
        QFile config(m_dir.filePath(QStringLiteral("ser2net.yaml")));
        if (program().isEmpty() || !config.open(QIODevice::WriteOnly) || config.write(yaml) != yaml.size())
            return {};
        config.close();
        m_process.setProgram(program());
        m_process.setArguments({"-n", "-d", "-c", config.fileName(), "-P", m_dir.filePath(QStringLiteral("pid"))});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return {};
        // Up once every port takes a connection.
        const QDeadlineTimer deadline(5000);
        for (int i = 0; i < ports.size(); ++i) {
            while (!accepts(lines.at(i).address, ports.at(i))) {
                if (deadline.hasExpired() || m_process.state() != QProcess::Running)
                    return {};
                QThread::msleep(20);
            }
        }
        return ports;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    static bool accepts(const QHostAddress &address, quint16 port)
    {
        QTcpSocket probe;
        probe.connectToHost(address, port);
        const bool up = probe.waitForConnected(200);
        probe.abort();
        return up;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};
