// Whole uploads through Qt SerialPort and a pseudo-terminal, against the
// controller simulator.
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include "LinkDriver.h"
#include "PlainSettings.h"
#include "SimulatorProcess.h"
#include "link/MonitoringPanel.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"

namespace {

const QString LostText = QStringLiteral("The serial port connection was lost! ");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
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
        const QString device =
            sim.start({"--model", controller, "--frame-out", frameFile, "--stale-bytes", "3caadd"});
        QVERIFY(!device.isEmpty());

        LinkDriver driver;
        setSettingsFor(driver.form, model);
        driver.form.ComboBox5.setText(device);
        driver.click();
        QVERIFY(driver.isLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.Label13.caption, QStringLiteral("Send OK !!!!"), 5000);

        QVERIFY(!driver.isLinkOpen());
        QVERIFY(driver.messages.isEmpty()); // a healthy upload never reports a lost link
        const QByteArray sent = frameBytes(driver.form.frame);
        QCOMPARE(sent.size(), frameSize);
        QCOMPARE(fileBytes(frameFile), sent);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("release"), 1, 2000);
        QCOMPARE(sim.count("probe"), 1);
        QVERIFY(driver.form.GroupBox4.enabled && driver.form.GroupBoxCP.enabled);
    }

    // A setting that does not convert ends the click with a message naming the
    // field, as every handler the runtime runs does; nothing reaches the line.
    void settingThatIsNotANumber()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        LinkDriver driver;
        setSettingsFor(driver.form, 0);
        driver.form.ComboBox5.setText(device);
        driver.form.JS_Edit.text = QStringLiteral("3O");
        driver.click();
        QCOMPARE(driver.messages.size(), 1);
        QVERIFY2(driver.messages.first().text.contains(driver.form.JS_Edit.label),
                 qPrintable(driver.messages.first().text));
        QVERIFY(!driver.isLinkOpen());
        QVERIFY(!driver.form.Timer1.enabled);
        QVERIFY(driver.traffic.isEmpty());
    }

    void controllerOfAnotherModel()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-12"});
        QVERIFY(!device.isEmpty());
        LinkDriver driver;
        setSettingsFor(driver.form, 0);
        driver.form.ComboBox5.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.Label13.caption,
                                  QStringLiteral("检测到控制器与选定控制不符 LD-100"), 5000);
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
        LinkDriver driver;
        setSettingsFor(driver.form, 1);
        driver.form.ComboBox5.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 15000);
        QCOMPARE(driver.messages.first().text, QStringLiteral("Not Find pls check connt"));
        QCOMPARE(driver.messages.first().caption, QStringLiteral("ERR"));
        QCOMPARE(driver.form.Label13.caption, QStringLiteral("Not Find pls check connt"));
        QVERIFY(!driver.isLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("probe"), MaxProbes, 2000);
    }

    void hangUpMidUpload()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--hangup-at-block", "1"});
        QVERIFY(!device.isEmpty());
        LinkDriver driver;
        setSettingsFor(driver.form, 0);
        driver.form.ComboBox5.setText(device);
        driver.click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.messages.size(), 1, 5000);
        QCOMPARE(driver.messages.first().text, LostText);
        QVERIFY(!driver.isLinkOpen());
        QVERIFY(!driver.form.Timer1.enabled);
        QVERIFY(!driver.form.Timer5.enabled);
        QVERIFY(driver.form.GroupBox4.enabled && driver.form.GroupBoxCP.enabled);
        QCOMPARE(driver.form.Shape1.brush, LampColour::White);
        QCOMPARE(driver.form.BitBtn17.caption, QStringLiteral("打开串口"));
        QVERIFY(driver.form.ComboBox5.enabled);
        // Reported once, however many reports the dead port makes.
        QTest::qWait(300);
        QCOMPARE(driver.messages.size(), 1);
    }

    void statisticsDownload_data()
    {
        QTest::addColumn<QByteArray>("statistics");
        QTest::newRow("three lanes") << QByteArray("1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                                   "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n"
                                                   "3\t\t1\t\t9\t\t10\t 1\t\t3 \r\n");
        // More than one read takes: the rest must not wait for the next bytes.
        QByteArray hundred;
        for (int lane = 1; lane <= 100; ++lane)
            hundred += QByteArray::number(lane) + "\t\t65535\t\t65535\t\t65535\t 65535\t\t65535 \r\n";
        QTest::newRow("a hundred lanes") << hundred;
    }
    void statisticsDownload()
    {
        QFETCH(QByteArray, statistics);
        QTemporaryDir dir;
        const QString statisticsFile = dir.filePath("statistics.txt");
        QFile file(statisticsFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(statistics) == statistics.size());
        file.close();
        SimulatorProcess sim;
        const QString device = sim.start({"--statistics-file", statisticsFile});
        QVERIFY(!device.isEmpty());
        LinkDriver driver;
        driver.form.ComboBox5.setText(device);
        driver.run(BitBtn14Click);
        driver.run(BitBtn17Click);
        QVERIFY(driver.isLinkOpen());
        driver.run(BitBtn15Click);
        const QString header = DownloadHeader();
        // However the line cuts it, the text follows the header, a space after each piece.
        const auto withoutBlanks = [](QString s) { return s.remove(u' '); };
        QTRY_COMPARE_WITH_TIMEOUT(withoutBlanks(driver.form.Memo1),
                                  withoutBlanks(header + QString::fromLatin1(statistics)), 3000);
        QVERIFY(driver.form.Memo1.startsWith(header));
        QVERIFY(driver.messages.isEmpty());
    }

    void falseAlarmFromAnEmptyRead()
    {
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-12"});
        QVERIFY(!device.isEmpty());
        LinkDriver driver;
        setSettingsFor(driver.form, 1);
        driver.form.ComboBox5.setText(device);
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
        QTRY_COMPARE_WITH_TIMEOUT(driver.form.Label13.caption, QStringLiteral("Send OK !!!!"), 5000);
        QVERIFY(driver.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(UploadEndToEndTest)
#include "UploadEndToEndTest.moc"
