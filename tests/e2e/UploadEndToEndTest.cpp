// Whole uploads through Qt SerialPort and a pseudo-terminal, against the
// controller simulator.
#include <QRegularExpression>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include "runtime/HeadlessHost.h"
#include "PlainSettings.h"
#include "SimulatorProcess.h"
#include "runtime/SerialLinkAdapter.h"
#include "link/MonitoringPanel.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"

using namespace ld;

namespace {

const QString LostText = QStringLiteral("串口连接已断开！");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Runs the event loop without a pause until the condition holds after an
// input, as the window's loop runs (QTRY's waits sleep in between, and bytes
// that arrive meanwhile are read together).
bool runUntil(HeadlessHost &driver, const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    driver.afterInput = [&] {
        if (done())
            loop.quit();
    };
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    driver.afterInput = nullptr;
    return done();
}

// A hundred lanes of statistics: more than one read takes.
QByteArray hundredLanes()
{
    QByteArray text;
    for (int lane = 1; lane <= 100; ++lane)
        text += QStringLiteral("%1\t\t%2\t\t%3\t\t%4\t %5\t\t%6 \r\n")
                    .arg(lane)
                    .arg(lane * 637 % 1000)
                    .arg(lane % 7)
                    .arg(65535 - lane)
                    .arg(lane * 37)
                    .arg(lane % 5)
                    .toLatin1();
    return text;
}

QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class UploadEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void uploadArrivesWhole_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("frameSize");
        QTest::newRow("LD-100") << 0 << "LD-100" << 649;
        QTest::newRow("ticket") << 4 << "ticket" << 216;
    }
    void uploadArrivesWhole()
    {
        QFETCH(int, model);
        QFETCH(QString, controller);
        QFETCH(int, frameSize);
        QTemporaryDir dir;
        const QString frameFile = dir.filePath("frame.bin");
        SimulatorProcess sim;
        // Replies left on the line from before the open belong to no exchange:
        // taken for this one's, they would send a block before any probe.
        const QString device = sim.start({"--model", controller, "--frame-out", frameFile, "--stale-bytes", "3caadd"});
        QVERIFY(!device.isEmpty());

        HeadlessHost driver;
        setSettingsFor(driver.form, model);
        driver.form.portList.setText(device);
        driver.click();
        QVERIFY(driver.isLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.statusLine.caption, QStringLiteral("Send OK !!!!"), 5000);

        QVERIFY(!driver.isLinkOpen());
        QVERIFY(driver.messages.isEmpty()); // a healthy upload never reports a lost link
        const QByteArray sent = frameBytes(driver.form.frame);
        QCOMPARE(sent.size(), frameSize);
        QCOMPARE(fileBytes(frameFile), sent);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("release"), 1, 2000);
        QCOMPARE(sim.count("probe"), 1);
        QVERIFY(driver.form.generalPanel.enabled && driver.form.ticketPanel.enabled);
    }

    // A line that sends every byte back in small pieces, as a half-duplex
    // RS-485 adapter hearing itself or a USB adapter splitting its packets
    // does, with no controller on it or one answering behind the echo. The
    // upload ends as the echo it is at the probe: no block, no deletion.
    void lineThatEchoesInPieces_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QString>("controller"); // empty: none on the line
        const std::pair<int, const char *> models[] = {{0, "LD-100"}, {1, "LD-12"}, {3, "LD-16_MP3"}, {4, "ticket"}};
        for (const auto &[model, name] : models) {
            for (const char *pieces : {"1", "2", "1,2"})
                for (int gap : {0, 5, 20})
                    QTest::addRow("%s, no controller, pieces of %s, %d ms apart", name, pieces, gap)
                        << model << QString::fromLatin1(pieces) << gap << QString();
            QTest::addRow("%s, its controller behind, pieces of 2,1,1, 5 ms apart", name)
                << model << QStringLiteral("2,1,1") << 5 << QString::fromLatin1(name);
        }
    }
    void lineThatEchoesInPieces()
    {
        QFETCH(int, model);
        QFETCH(QString, pieces);
        QFETCH(int, gapMs);
        QFETCH(QString, controller);
        SimulatorProcess sim;
        QStringList options{"--echo-pieces", pieces, "--echo-every", QString::number(gapMs)};
        options += controller.isEmpty() ? QStringList{"--silent-from", "identity"} : QStringList{"--model", controller};
        const QString device = sim.start(options);
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        driver.keepTraffic = true;
        setSettingsFor(driver.form, model);
        driver.form.portList.setText(device);
        driver.click();
        driver.probeNow();
        // Each arrival read as it comes, as the window reads it.
        QVERIFY(runUntil(
            driver, [&] { return driver.form.upload.result.has_value(); }, 5000));
        QCOMPARE(driver.form.upload.result->end, UploadEnd::LineEchoes);
        QVERIFY(!driver.form.upload.result->settingsDeleted);
        QVERIFY(!driver.isLinkOpen());
        QCOMPARE(driver.messages.size(), 1);
        QCOMPARE(driver.messages.first().text, driver.form.statusLine.caption);
        // Only the one probe crossed the line, whatever its echo brought after.
        QTest::qWait(5 * gapMs + 100);
        const QStringList log = sim.log();
        QCOMPARE(sim.count("probe"), 1);
        QVERIFY2(log.filter(QRegularExpression("^delete pattern|^block|^upload complete")).isEmpty(),
                 qPrintable(log.join(u'\n')));
        QCOMPARE(driver.traffic.first().bytes, QByteArray::fromHex("aabb017f55"));
        QCOMPARE(std::count_if(driver.traffic.cbegin(), driver.traffic.cend(),
                               [](const HeadlessHost::Traffic &t) { return t.outgoing; }),
                 1);
    }

    // A USB adapter hands over what it holds at once: a reply shares a read
    // with a stray byte before it, or with an earlier reply repeated. The
    // controller writes both in one go here, so they come in one read; the
    // upload goes on as if each had come alone, and the frame arrives whole.
    void repliesSharingARead_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QStringList>("before"); // the simulator's --before values
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<int>("blocks");
        QTest::newRow("LD-12 answers the delete with AF 3C") << 1 << "LD-12" << QStringList{"delete:af"} << 121 << 1;
        QTest::newRow("LD-14 answers the delete with AF 3C") << 2 << "LD-14" << QStringList{"delete:af"} << 133 << 1;
        QTest::newRow("LD-100 answers the delete with 8F 3C") << 0 << "LD-100" << QStringList{"delete:8f"} << 649 << 4;
        QTest::newRow("LD-16_MP3 answers the delete with BF 3C")
            << 3 << "LD-16_MP3" << QStringList{"delete:bf"} << 650 << 4;
        QTest::newRow("ticket answers the delete with CF 3C") << 4 << "ticket" << QStringList{"delete:cf"} << 216 << 2;
        QTest::newRow("unnamed controller answers the delete with 7F 3C")
            << 0 << "anonymous" << QStringList{"delete:7f"} << 649 << 4;
        QTest::newRow("a noise byte, then the identity") << 0 << "LD-100" << QStringList{"identity:94"} << 649 << 4;
        QTest::newRow("a zero, then 3C") << 1 << "LD-12" << QStringList{"delete:00"} << 121 << 1;
        QTest::newRow("a noise byte before every acknowledgement")
            << 0 << "LD-100" << QStringList{"block:0d"} << 649 << 4;
        QTest::newRow("the last acknowledgement repeated before DD")
            << 0 << "LD-100" << QStringList{"complete:aa"} << 649 << 4;
        QTest::newRow("noise before every reply")
            << 3 << "LD-16_MP3" << QStringList{"identity:e0", "delete:e0", "block:e0", "complete:e0"} << 650 << 4;
    }
    void repliesSharingARead()
    {
        QFETCH(int, model);
        QFETCH(QString, controller);
        QFETCH(QStringList, before);
        QFETCH(int, frameSize);
        QFETCH(int, blocks);
        QTemporaryDir dir;
        const QString frameFile = dir.filePath("frame.bin");
        QStringList options{"--model", controller, "--frame-out", frameFile};
        for (const QString &b : before)
            options << "--before" << b;
        SimulatorProcess sim;
        const QString device = sim.start(options);
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, model);
        driver.form.portList.setText(device);
        driver.click();
        driver.probeNow();
        // Each arrival read as it comes, as the window reads it.
        QVERIFY(runUntil(
            driver, [&] { return driver.form.upload.result.has_value(); }, 5000));
        QCOMPARE(driver.form.upload.result->end, UploadEnd::Sent);
        QCOMPARE(driver.form.statusLine.caption, QStringLiteral("Send OK !!!!"));
        QVERIFY(driver.messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("release"), 1, 2000);
        QCOMPARE(sim.count("probe"), 1);
        QCOMPARE(sim.count("delete pattern"), 1);
        QCOMPARE(sim.log().filter(QRegularExpression("^block \\d+: \\d+ bytes$")).size(), blocks);
        const QByteArray received = fileBytes(frameFile);
        QCOMPARE(received.size(), frameSize);
        QCOMPARE(received, frameBytes(driver.form.frame));
    }

    // A setting that does not convert ends the click with a message naming the
    // field, as every handler the runtime runs does; nothing reaches the line.
    void settingThatIsNotANumber()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        driver.keepTraffic = true;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.form.deceleration.text = QStringLiteral("3O");
        driver.click();
        QCOMPARE(driver.messages.size(), 1);
        QVERIFY2(driver.messages.first().text.contains(driver.form.deceleration.label),
                 qPrintable(driver.messages.first().text));
        QVERIFY(!driver.isLinkOpen());
        QVERIFY(!driver.form.probeTimer.enabled);
        QVERIFY(driver.traffic.isEmpty());
    }

    void controllerOfAnotherModel()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-12"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.statusLine.caption, QStringLiteral("检测到控制器与选定控制不符 LD-100"),
                                  5000);
        QVERIFY(!driver.isLinkOpen());
        QVERIFY(driver.messages.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("release"), 1, 2000);
        QCOMPARE(sim.count("delete pattern"), 0);
    }

    void controllerThatNeverAnswers()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--silent-from", "identity"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 1);
        driver.form.portList.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 15000);
        QCOMPARE(driver.messages.first().text, QStringLiteral("Not Find pls check connt"));
        QCOMPARE(driver.messages.first().caption, QStringLiteral("ERR"));
        QCOMPARE(driver.form.statusLine.caption, QStringLiteral("Not Find pls check connt"));
        QVERIFY(!driver.isLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("probe"), MaxProbes, 2000);
    }

    void hangUpMidUpload()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--hangup-at-block", "1"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 5000);
        // The controller had deleted its settings: the box says so too.
        QCOMPARE(driver.messages.first().text, LostText + QStringLiteral("\n控制器原有设置已删除，须重新发送设置"));
        QVERIFY(!driver.isLinkOpen());
        QVERIFY(!driver.form.probeTimer.enabled);
        QVERIFY(!driver.form.sendTimeoutTimer.enabled);
        QVERIFY(driver.form.generalPanel.enabled && driver.form.ticketPanel.enabled);
        QCOMPARE(driver.form.linkLight.brush, LampColour::White);
        QCOMPARE(driver.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(driver.form.portList.enabled);
        // Reported once, however many reports the dead port makes.
        QTest::qWait(300);
        QCOMPARE(driver.messages.size(), 1);
    }

    // The controller's text reaches the memo with every number whole. A USB
    // serial converter hands a continuous text over in packets a few
    // milliseconds apart, and no such gap may cut it, nor a busy machine that
    // holds the sender up for longer; a text above what one read takes (2000
    // bytes) is cut after a line end.
    void statisticsDownload_data()
    {
        QTest::addColumn<QByteArray>("statistics");
        QTest::addColumn<QStringList>("delivery"); // simulator options
        const QByteArray three("1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                               "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n"
                               "3\t\t1\t\t9\t\t10\t 1\t\t3 \r\n");
        const QByteArray hundred = hundredLanes();
        // More than one read takes, and a cut after exactly that many bytes
        // would fall inside a number.
        const int full = SerialLinkAdapter::FullChunk;
        QVERIFY(hundred.size() > full && QChar(hundred[full - 1]).isDigit() && QChar(hundred[full]).isDigit());
        QTest::newRow("three lanes at once") << three << QStringList{};
        QTest::newRow("three lanes in 32-byte packets 3 ms apart")
            << three << QStringList{"--burst", "32", "--burst-every", "3"};
        QTest::newRow("a hundred lanes at once") << hundred << QStringList{};
        QTest::newRow("a hundred lanes in 64-byte packets 5 ms apart")
            << hundred << QStringList{"--burst", "64", "--burst-every", "5"};
        const QByteArray sixty = hundred.left(hundred.indexOf("\n61\t") + 1);
        QTest::newRow("sixty lanes in 32-byte packets 4 ms apart")
            << sixty << QStringList{"--burst", "32", "--burst-every", "4"};
        // Each pause longer than the quiet gap, most of them inside a number.
        QTest::newRow("sixty lanes in 32-byte packets held up 20 ms each")
            << sixty << QStringList{"--burst", "32", "--burst-every", "20"};
    }
    void statisticsDownload()
    {
        QFETCH(QByteArray, statistics);
        QFETCH(QStringList, delivery);
        QTemporaryDir dir;
        const QString statisticsFile = dir.filePath("statistics.txt");
        QFile file(statisticsFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(statistics) == statistics.size());
        file.close();
        SimulatorProcess sim;
        const QString device = sim.start(QStringList{"--statistics-file", statisticsFile} + delivery);
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        driver.form.portList.setText(device);
        driver.run(openMonitorPanel);
        driver.run(togglePort);
        QVERIFY(driver.isLinkOpen());
        const QString header = DownloadHeader();
        const QString text = QString::fromLatin1(statistics);
        const auto withoutBlanks = [](QString s) { return s.remove(u' '); };
        driver.run(requestStatistics);
        runUntil(
            driver, [&] { return withoutBlanks(driver.form.statisticsText.text()) == withoutBlanks(header + text); },
            5000);
        QCOMPARE(withoutBlanks(driver.form.statisticsText.text()), withoutBlanks(header + text));
        QCOMPARE(words(driver.form.statisticsText.text()), words(header + text));
        // Sent at once and within one read: one piece, one blank after it.
        if (delivery.isEmpty() && statistics.size() <= SerialLinkAdapter::FullChunk)
            QCOMPARE(driver.form.statisticsText.text(), header + text + u' ');
        QVERIFY(driver.messages.isEmpty());
    }

    // A pseudo-terminal carries bytes at any speed, so only the simulator's
    // check of the line settings shows a port opened wrong: a real controller
    // would read garbage and answer nothing.
    void controllerAnswersOnlyAt115200_8N1_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<QString>("refusal"); // empty: it answers
        QTest::newRow("115200 8N1") << 115200 << 1 << QString();
        QTest::newRow("9600 8N1") << 9600 << 1 << "line is 9600 8N1, not 115200 8N1: not answered";
        QTest::newRow("115200 8N2") << 115200 << 2 << "line is 115200 8N2, not 115200 8N1: not answered";
    }
    void controllerAnswersOnlyAt115200_8N1()
    {
        QFETCH(int, baud);
        QFETCH(int, stopBits);
        QFETCH(QString, refusal);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        QSerialPort port(device);
        port.setBaudRate(baud);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        port.write(QByteArray::fromHex("aabb017f55"));
        QVERIFY(port.flush() || port.bytesToWrite() == 0);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("probe"), 1, 2000);
        if (refusal.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(port.bytesAvailable(), qint64(1), 2000);
            QCOMPARE(port.readAll(), QByteArray::fromHex("8f"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(sim.count(refusal), 1, 2000);
            QTest::qWait(100);
            QCOMPARE(port.bytesAvailable(), qint64(0));
        }
    }

    // With "自动下载" ticked, the requests that fall due during an upload wait
    // for its end: in the controller's log none comes between the probe and
    // the end of the exchange. A refusal leaves the link open, so the held
    // request goes out right after it.
    void noStatisticsRequestDuringAnUpload_data()
    {
        QTest::addColumn<QStringList>("controller");
        QTest::addColumn<QString>("end"); // the log line that ends the exchange
        QTest::newRow("sent") << QStringList{"--paced"} << "release";
        QTest::newRow("refused") << QStringList{"--paced", "--error-at-block", "2"} << "answered FF";
    }
    void noStatisticsRequestDuringAnUpload()
    {
        QFETCH(QStringList, controller);
        QFETCH(QString, end);
        SimulatorProcess sim;
        const QString device = sim.start(QStringList{"--model", "LD-100"} + controller);
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.form.autoDownload.checked = true;
        driver.run(autoDownloadToggled);
        // Every 20 ms rather than 10 s, so that many fall due during the upload.
        driver.form.autoDownloadTimer.intervalMs = 20;
        driver.runtime().followTimers();
        driver.click();
        QTRY_VERIFY_WITH_TIMEOUT(driver.form.upload.result.has_value(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(end), 2000);
        driver.form.autoDownload.checked = false;
        driver.run(autoDownloadToggled);
        // A refusal leaves the port open: the request held through the
        // exchange goes out once the line has settled after the reply.
        if (end == QLatin1String("answered FF"))
            QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QStringLiteral("download request")), 2000);
        else
            QTest::qWait(500);

        const QStringList log = sim.log();
        const qsizetype probe = log.indexOf(QStringLiteral("probe"));
        const qsizetype last = log.indexOf(end);
        QVERIFY2(probe >= 0 && last > probe, qPrintable(log.join(u'\n')));
        QVERIFY2(!log.mid(0, last + 1).contains(QStringLiteral("download request")), qPrintable(log.join(u'\n')));
        if (end == QLatin1String("answered FF"))
            QCOMPARE(log.value(last + 1), QStringLiteral("download request"));
        else
            QCOMPARE(driver.form.statusLine.caption, QStringLiteral("Send OK !!!!"));
    }

    // Replies of an exchange are acted on the moment they arrive, but the
    // text a request held through the upload brings is gathered as before:
    // sent in USB-sized packets right after a refusal, every number whole.
    void statisticsHeldThroughAnUploadArriveWhole()
    {
        const QByteArray statistics = hundredLanes();
        QTemporaryDir dir;
        const QString statisticsFile = dir.filePath("statistics.txt");
        QFile file(statisticsFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(statistics) == statistics.size());
        file.close();
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--paced", "--error-at-block", "2", "--statistics-file",
                                          statisticsFile, "--burst", "64", "--burst-every", "5"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.form.autoDownload.checked = true;
        driver.run(autoDownloadToggled);
        driver.form.autoDownloadTimer.intervalMs = 20;
        driver.runtime().followTimers();
        // Only the request held through the upload: a later one would start the text afresh.
        driver.afterInput = [&driver] {
            if (driver.form.upload.result && driver.form.autoDownloadTimer.enabled) {
                driver.form.autoDownloadTimer.enabled = false;
                driver.runtime().followTimers();
            }
        };
        driver.click();
        QTRY_VERIFY_WITH_TIMEOUT(driver.form.upload.result.has_value(), 10000);
        QCOMPARE(driver.form.upload.result->end, UploadEnd::Refused);

        const QString expected = DownloadHeader() + QString::fromLatin1(statistics);
        const auto withoutBlanks = [](QString s) { return s.remove(u' '); };
        QTRY_COMPARE_WITH_TIMEOUT(withoutBlanks(driver.form.statisticsText.text()), withoutBlanks(expected), 3000);
        QCOMPARE(words(driver.form.statisticsText.text()), words(expected));
        QCOMPARE(sim.count("download request"), 1);
    }

    // Why a port does not open, in the words the window's box and the
    // command-line tool both show; the same for a port opened ahead on a
    // thread of its own (the command-line tool's many ports).
    void portThatCannotBeOpenedSaysWhy_data()
    {
        QTest::addColumn<bool>("openedAhead");
        QTest::newRow("opened when asked") << false;
        QTest::newRow("opened ahead") << true;
    }
    void portThatCannotBeOpenedSaysWhy()
    {
        QFETCH(bool, openedAhead);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        SerialLinkAdapter first, second;
        const auto open = [openedAhead](SerialLinkAdapter &link, const QString &port) {
            if (openedAhead)
                link.openAhead(port);
            return link.open(port);
        };
        QVERIFY(open(first, device));
        QVERIFY(!open(second, device));
        QVERIFY2(second.errorString().contains(QStringLiteral("占用")), qPrintable(second.errorString()));
        QVERIFY2(second.errorString().contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(second.errorString()));
        first.close();

        QVERIFY(!open(second, QStringLiteral("/dev/ttyNoSuchAdapter9")));
        QVERIFY2(second.errorString().startsWith(QStringLiteral("/dev/ttyNoSuchAdapter9: ")),
                 qPrintable(second.errorString()));
        QVERIFY2(second.errorString().contains(QStringLiteral("未找到")), qPrintable(second.errorString()));
    }

    // A closed port opens again: at once, after the event loop has handed its
    // close to a thread of its own, and in a new adapter once the old one is gone.
    void closedPortOpensAgain_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("at once") << "nothing";
        QTest::newRow("after a turn of the event loop") << "turn";
        QTest::newRow("the adapter gone") << "gone";
    }
    void closedPortOpensAgain()
    {
        QFETCH(QString, between);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        auto link = std::make_unique<SerialLinkAdapter>();
        for (int round = 1; round <= 20; ++round) {
            QVERIFY2(link->open(device),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(link->errorString())));
            link->close();
            if (between == QLatin1String("turn"))
                QCoreApplication::processEvents();
            else if (between == QLatin1String("gone"))
                link = std::make_unique<SerialLinkAdapter>();
        }
        link.reset();
        SerialLinkAdapter afterwards; // the last close let the port go too
        QVERIFY2(afterwards.open(device), qPrintable(afterwards.errorString()));
    }

    // A port opened ahead carries the exchange as one opened when asked; one
    // opened ahead under another name than the one then opened is let go.
    void portOpenedAheadCarriesTheExchange_data()
    {
        QTest::addColumn<bool>("sameName");
        QTest::newRow("the port opened ahead") << true;
        QTest::newRow("another port opened ahead") << false;
    }
    void portOpenedAheadCarriesTheExchange()
    {
        QFETCH(bool, sameName);
        SimulatorProcess sim, other;
        const QString device = sim.start({"--model", "LD-100"});
        const QString otherDevice = other.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty() && !otherDevice.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 0);
        driver.form.portList.setText(device);
        driver.link().openAhead(sameName ? device : otherDevice);
        driver.click();
        QVERIFY(driver.isLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.statusLine.caption, QStringLiteral("Send OK !!!!"), 5000);
        QVERIFY(driver.messages.isEmpty());
        QCOMPARE(sim.count("probe"), 1);
        SerialLinkAdapter afterwards; // nothing holds the other port
        QVERIFY2(afterwards.open(otherDevice), qPrintable(afterwards.errorString()));
    }

    void falseAlarmFromAnEmptyRead()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-12"});
        QVERIFY(!device.isEmpty());
        HeadlessHost driver;
        setSettingsFor(driver.form, 1);
        driver.form.portList.setText(device);
        driver.click();
        // What Qt does when a read finds nothing on a healthy line: stop
        // reading and report the device gone.
        auto *port = driver.link().findChild<QSerialPort *>();
        QVERIFY(port);
        for (QSocketNotifier *notifier : port->findChildren<QSocketNotifier *>()) {
            if (notifier->type() == QSocketNotifier::Read)
                notifier->setEnabled(false);
        }
        emit port->errorOccurred(QSerialPort::ResourceError);
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.statusLine.caption, QStringLiteral("Send OK !!!!"), 5000);
        QVERIFY(driver.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(UploadEndToEndTest)
#include "UploadEndToEndTest.moc"
