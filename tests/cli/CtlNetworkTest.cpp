// lamp-draw-ctl reaching controllers through a serial device server: ser2net in
// front of the controller simulator's pseudo-terminal, in RFC 2217 and in raw
// mode, started and stopped by the test on free local ports.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "CtlProcess.h"
#include "Ld100GoldenFrame.h"
#include "SavedDocument.h"
#include "Ser2netProcess.h"
#include "SimulatorProcess.h"
#include "link/MonitoringPanel.h"

using namespace ld;

namespace {

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    writeAll(path, content);
    return path;
}

// The settings whose frame is written out by hand in Ld100GoldenFrame.h, as a
// document. A document keeps a remote key as its place in the key's list of
// lanes, so the keys name lanes 1 to 12 here.
QByteArray goldenDocument()
{
    return savedDocument(0, [](MainForm &form) {
        setOrdinarySettings(form, 0);
        form.prize = {};
        setLd100GoldenPrizes(form);
        for (int i = 0; i < 12; ++i)
            form.remoteKeys[i].select(i);
    });
}
QByteArray goldenDocumentFrame()
{
    return ld100GoldenFrame().chopped(12) + QByteArray::fromHex("01 02 03 04 05 06 07 08 09 0a 0b 0c");
}

// Where two frames part, with the bytes from there on; empty when they are the same.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    if (actual == expected)
        return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    return QStringLiteral("byte %1 of %2 (expected %3): %4 instead of %5")
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(QString::fromLatin1(actual.mid(at, 16).toHex(' ')), QString::fromLatin1(expected.mid(at, 16).toHex(' ')));
}

// A local port whose connections are never taken: its queue is full, so a
// connect hears nothing, as from a host that is down.
class SilentListener {
public:
    SilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        for (int &filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        QThread::msleep(100);
    }
    ~SilentListener()
    {
        for (const int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[3] = {-1, -1, -1};
    quint16 m_port = 0;
};

// The line's settings as the pseudo-terminal holds them: "115200 cs8 -parenb -cstopb".
QString lineSettings(const QString &device)
{
    QProcess stty;
    stty.start(QStringLiteral("stty"), {"-F", device, "-a"});
    stty.waitForFinished(3000);
    const QString all = QString::fromLocal8Bit(stty.readAllStandardOutput());
    const QString speed = QRegularExpression(QStringLiteral("speed (\\d+) baud")).match(all).captured(1);
    QStringList flags;
    for (const char *flag : {"cs5", "cs6", "cs7", "cs8", "-parenb", "parenb", "-cstopb", "cstopb"}) {
        if (all.contains(QRegularExpression(
                QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(QLatin1String(flag))))))
            flags << QLatin1String(flag);
    }
    return speed + u' ' + flags.join(u' ');
}

} // namespace

class CtlNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (Ser2netProcess::program().isEmpty())
            QSKIP("ser2net is not installed (scripts/setup-debian.sh installs it)");
    }

    // The server's port opens at 9600 baud in RFC 2217 mode: only the tool's
    // negotiation makes it 115200. In raw mode the server's port is set.
    void uploadArrivesByteForByte_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("accepter");
        QTest::addColumn<QString>("serverSettings");
        QTest::addColumn<QString>("host"); // where the server listens, as the port name writes it
        QTest::newRow("RFC 2217") << "rfc2217"
                                  << "telnet(rfc2217)"
                                  << "9600n82"
                                  << "127.0.0.1";
        QTest::newRow("raw TCP") << "tcp"
                                 << ""
                                 << "115200n81"
                                 << "127.0.0.1";
        QTest::newRow("RFC 2217 over IPv6") << "rfc2217"
                                            << "telnet(rfc2217)"
                                            << "9600n82"
                                            << "[::1]";
        QTest::newRow("raw TCP over IPv6") << "tcp"
                                           << ""
                                           << "115200n81"
                                           << "[::1]";
    }
    void uploadArrivesByteForByte()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, accepter);
        QFETCH(QString, serverSettings);
        QFETCH(QString, host);
        const QHostAddress address(host.mid(host.startsWith(u'[') ? 1 : 0).chopped(host.endsWith(u']') ? 1 : 0));
        QVERIFY(!address.isNull());
        if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            QTcpServer probe;
            if (!probe.listen(address, 0))
                QSKIP(qPrintable(QStringLiteral("this machine has no IPv6 loopback (%1)").arg(probe.errorString())));
        }
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", goldenDocument());
        const QString frameFile = dir.filePath("frame.bin");
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--frame-out", frameFile});
        QVERIFY(!device.isEmpty());
        Ser2netProcess server;
        Ser2netProcess::Line line{device, accepter, serverSettings};
        line.address = address;
        const QList<quint16> ports = server.start({line});
        QVERIFY2(!ports.isEmpty(), qPrintable(server.output()));
        const QString port = QStringLiteral("%1://%2:%3").arg(scheme, host).arg(ports.first());

        const CtlResult r = runCtl({"upload", document, "--port", port});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(port + ": Send OK !!!!\n"), qPrintable(r.err));
        QCOMPARE(firstDifference(readAll(frameFile), goldenDocumentFrame()), QString());
    }

    // The exchange's ends come through the server as through a local port.
    // While the line is held open mid-upload, the pseudo-terminal is at the
    // settings the tool asked the server for (the server starts it at 9600
    // baud and two stop bits; it puts them back when the connection ends).
    void eachEndHasItsExitStatus_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("controller");
        QTest::addColumn<QString>("stopServerAt"); // the simulator's log line; empty: never
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("summary");
        for (const QString scheme : {"rfc2217", "tcp"}) {
            const QByteArray name = scheme.toLatin1();
            QTest::newRow(name + ": refused block")
                << scheme << QStringList{"--error-at-block", "1"} << "" << 7 << "refused";
            QTest::newRow(name + ": silent controller")
                << scheme << QStringList{"--silent-from", "identity"} << "" << 5 << "no controller";
            QTest::newRow(name + ": server stopped mid-upload")
                << scheme << QStringList{"--silent-from", "block:2"} << "block 1: 200 bytes" << 8 << "link lost";
        }
    }
    void eachEndHasItsExitStatus()
    {
        QFETCH(QString, scheme);
        QFETCH(QStringList, controller);
        QFETCH(QString, stopServerAt);
        QFETCH(int, exitCode);
        QFETCH(QString, summary);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess sim;
        const QString device = sim.start(controller);
        QVERIFY(!device.isEmpty());
        Ser2netProcess server;
        const bool rfc2217 = scheme == "rfc2217";
        const QList<quint16> ports
            = server.start({{device, rfc2217 ? QStringLiteral("telnet(rfc2217)") : QString(),
                             rfc2217 ? QStringLiteral("9600n82") : QStringLiteral("115200n81")}});
        QVERIFY(!ports.isEmpty());
        const QString port = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(ports.first());

        QProcess ctl;
        ctl.start(QStringLiteral(CTL_PATH), {"upload", document, "--port", port});
        QElapsedTimer clock;
        clock.start();
        if (!stopServerAt.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(sim.count(stopServerAt) == 1, 10000);
            QCOMPARE(lineSettings(device), QStringLiteral("115200 cs8 -parenb -cstopb"));
            server.stop();
        }
        QVERIFY(ctl.waitForFinished(60000));
        const QString out = QString::fromUtf8(ctl.readAllStandardOutput());
        QCOMPARE(ctl.exitCode(), exitCode);
        QVERIFY2(out.contains(QRegularExpression(QRegularExpression::escape(port) + " +\\S+ +" + summary + " ")),
                 qPrintable(out));
        // A server that went away is noticed at once, not at the send time-out.
        if (!stopServerAt.isEmpty())
            QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // Eight controllers behind one server, half of them in RFC 2217 mode, and
    // one on a local pseudo-terminal, from one command: every frame arrives.
    void eightControllersBehindOneServer()
    {
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", goldenDocument());
        SimulatorProcess sims[9];
        QList<Ser2netProcess::Line> lines;
        QString localDevice;
        for (int i = 0; i < 9; ++i) {
            const QString device = sims[i].start(
                {"--model", "LD-100", "--frame-out", dir.filePath(QStringLiteral("frame%1.bin").arg(i))});
            QVERIFY(!device.isEmpty());
            if (i < 8)
                lines << Ser2netProcess::Line{device, i % 2 ? QString() : QStringLiteral("telnet(rfc2217)")};
            else
                localDevice = device;
        }
        Ser2netProcess server;
        const QList<quint16> ports = server.start(lines);
        QCOMPARE(ports.size(), 8);
        QStringList arguments{"upload", document};
        for (int i = 0; i < 8; ++i)
            arguments << "--port"
                      << QStringLiteral("%1://127.0.0.1:%2").arg(i % 2 ? "tcp" : "rfc2217").arg(ports.at(i));
        arguments << "--port" << localDevice;

        const CtlResult r = runCtl(arguments, 60000);
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 0);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(
                firstDifference(readAll(dir.filePath(QStringLiteral("frame%1.bin").arg(i))), goldenDocumentFrame()),
                QString());
        QCOMPARE(r.out.count(QRegularExpression(" sent +0 ")), 9);
        // The Release written last, right before the close, reaches every controller.
        for (int i = 0; i < 9; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(
                sims[i].count("release") == 1,
                qPrintable(arguments.at(3 + 2 * i) + sims[i].log().join(QLatin1Char(10)).right(900)), 2000);
    }

    // A hundred lanes handed to the server in 64-byte bursts every 5 ms reach
    // the download whole, byte for byte.
    void statisticsInBursts_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("RFC 2217") << "rfc2217";
        QTest::newRow("raw TCP") << "tcp";
    }
    void statisticsInBursts()
    {
        QFETCH(QString, scheme);
        QByteArray hundred;
        for (int lane = 1; lane <= 100; ++lane)
            hundred
                += QByteArray::number(lane) + "\t\t65535\t\t" + QByteArray::number(lane * 7) + "\t\t255\t 1\t\t0 \r\n";
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", hundred);
        SimulatorProcess sim;
        const QString device = sim.start({"--statistics-file", statisticsFile, "--burst", "64", "--burst-every", "5"});
        QVERIFY(!device.isEmpty());
        Ser2netProcess server;
        const QList<quint16> ports
            = server.start({{device, scheme == "tcp" ? QString() : QStringLiteral("telnet(rfc2217)")}});
        QVERIFY(!ports.isEmpty());
        const QString port = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(ports.first());

        const CtlResult text = runCtl({"stats", "--port", port, "--lanes", "100"});
        QVERIFY2(text.finished, qPrintable(text.err));
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.outBytes, DownloadHeader().toUtf8() + hundred);
    }

    // Each way a network port fails to open ends within its time-out as a
    // port that was not opened, with the reason.
    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("withinMs");
        QTest::newRow("connection refused") << "refused"
                                            << "Connection refused" << 3000;
        QTest::newRow("host not found") << "no host"
                                        << "Host not found" << 5000;
        QTest::newRow("no answer to the connect") << "silent" << QStringLiteral("5 秒内没有连上") << 8000;
        QTest::newRow("server without the COM Port option")
            << "telnet" << QStringLiteral("服务器不接受 RFC 2217 的串口控制") << 3000;
        QTest::newRow("raw server named as RFC 2217")
            << "raw" << QStringLiteral("服务器在 5 秒内没有回答 RFC 2217 的线路设置") << 8000;
        QTest::newRow("name without a port") << "no port" << QStringLiteral("网络端口写作") << 2000;
    }
    void portThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, withinMs);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess sim;
        Ser2netProcess server;
        SilentListener silent;
        QString port;
        if (kind == "refused") {
            port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(Ser2netProcess::freePort());
        } else if (kind == "no host") {
            port = QStringLiteral("tcp://line-rack-1.invalid:4001");
        } else if (kind == "silent") {
            QVERIFY(silent.port() != 0);
            port = QStringLiteral("tcp://127.0.0.1:%1").arg(silent.port());
        } else if (kind == "no port") {
            port = QStringLiteral("rfc2217://line-rack-1");
        } else {
            const QString device = sim.start({"--model", "LD-100"});
            QVERIFY(!device.isEmpty());
            const QList<quint16> ports = server.start({{device, kind == "telnet" ? "telnet" : ""}});
            QVERIFY(!ports.isEmpty());
            port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(ports.first());
        }

        QElapsedTimer clock;
        clock.start();
        const CtlResult r = runCtl({"upload", document, "--port", port}, 30000);
        QVERIFY2(r.finished, qPrintable(r.err));
        QVERIFY2(clock.elapsed() < withinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(r.exitCode, 9);
        QVERIFY2(r.err.contains(port + ": " + reason), qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression(QRegularExpression::escape(port) + " +- +port not opened ")),
                 qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(CtlNetworkTest)
#include "CtlNetworkTest.moc"
