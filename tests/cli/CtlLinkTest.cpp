// lamp-draw-ctl against the controller simulator over pseudo-terminals: what
// reaches the controller, and how each port's end shows in the exit status and
// the summary.
#include <csignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "CtlProcess.h"
#include "SavedDocument.h"
#include "SimulatorProcess.h"
#include "link/FrameEncoding.h"
#include "link/MonitoringPanel.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"

using namespace ld;

namespace {

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    writeAll(path, content);
    return path;
}

// A CSV row of the statistics: local time with its offset, the port, six
// numbers, and whether the download was complete.
QRegularExpression csvRow(const QString &port, bool complete = true)
{
    return QRegularExpression(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d,%1(,\\d+){6},%2$")
            .arg(QRegularExpression::escape(port), complete ? QStringLiteral("完整") : QStringLiteral("不完整")));
}

// A controller's answer of a hundred lanes, each row's six numbers different,
// and the same numbers as CSV, one string per lane.
struct HundredLanes {
    QByteArray text;
    QStringList values;
};
HundredLanes hundredLanes()
{
    HundredLanes h;
    for (int lane = 1; lane <= 100; ++lane) {
        const QList<int> six{lane, lane * 637 % 1000, lane % 7, 65535 - lane, lane * 37, lane % 5};
        h.text += QStringLiteral("%1\t\t%2\t\t%3\t\t%4\t %5\t\t%6 \r\n")
                      .arg(six[0])
                      .arg(six[1])
                      .arg(six[2])
                      .arg(six[3])
                      .arg(six[4])
                      .arg(six[5])
                      .toLatin1();
        h.values << QStringLiteral("%1,%2,%3,%4,%5,%6")
                        .arg(six[0])
                        .arg(six[1])
                        .arg(six[2])
                        .arg(six[3])
                        .arg(six[4])
                        .arg(six[5]);
    }
    return h;
}

// Each answer of a CSV printout holds the hundred lanes once each, in order,
// complete: empty when so, else the first line that is not.
QString hundredLaneAnswers(const QString &csv, const QString &port, int answers)
{
    const HundredLanes expected = hundredLanes();
    const QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    if (lines.size() != 1 + answers * 100)
        return QStringLiteral("%1 lines").arg(lines.size());
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!csvRow(port).match(line).hasMatch()
            || !line.contains(u',' + port + u',' + expected.values.at((i - 1) % 100) + u','))
            return line;
    }
    return {};
}

// The frame the window sends when started in a folder that holds the document
// as its Config.ini.
QByteArray encodedFrame(const QString &document)
{
    StartedForm window(readAll(document));
    if (!window.fx.messages.isEmpty())
        return {};
    encodeFrameForModel(window.form);
    return frameBytes(window.form.frame);
}

QJsonObject summaryRow(const CtlResult &r, const QString &port)
{
    for (const QJsonValue &row : QJsonDocument::fromJson(r.outBytes).object().value("ports").toArray()) {
        if (row["port"].toString() == port)
            return row.toObject();
    }
    return {};
}

} // namespace

class CtlLinkTest : public QObject {
    Q_OBJECT

private slots:
    void uploadArrivesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("frameSize");
        QTest::newRow("LD-100") << savedDocument(0) << "LD-100" << 649;
        QTest::newRow("LD-16_MP3") << savedDocument(3) << "LD-16_MP3" << 650;
        QTest::newRow("ticket") << savedDocument(4) << "ticket" << 216;
        // The window sends this model's chase light as 0, and a key stored as
        // -1 as the 0 its start-up gave it.
        ProfileFile chaseLightOn(savedDocument(3, [](MainForm &form) { form.chaseLight.select(1); }));
        chaseLightOn.setValue("Config", "ComboBox_Key1_1", "-1");
        QTest::newRow("LD-16_MP3 with chase light on, a key stored as -1")
            << chaseLightOn.toBytes() << "LD-16_MP3" << 650;
    }
    void uploadArrivesByteForByte()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, controller);
        QFETCH(int, frameSize);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", content);
        const QString frameFile = dir.filePath("frame.bin");
        SimulatorProcess sim;
        const QString device = sim.start({"--model", controller, "--frame-out", frameFile});
        QVERIFY(!device.isEmpty());

        const CtlResult r = runCtl({"upload", document, "--port", device});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 0);
        const QByteArray frame = encodedFrame(document);
        QCOMPARE(frame.size(), frameSize);
        QCOMPARE(readAll(frameFile), frame);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("release"), 1, 2000);
        // The window's status texts, as plain lines on standard error.
        QVERIFY2(r.err.contains(device + ": Send OK !!!!\n"), qPrintable(r.err));
        QVERIFY2(r.out.contains(QRegularExpression("\\n" + QRegularExpression::escape(device) + " +\\S+ +sent +0 ")),
                 qPrintable(r.out));
    }

    // The summary has one row per port in the order given; the exit status is
    // that of the first port that did not succeed.
    void threePortsAtOnce()
    {
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        const QString frameFile = dir.filePath("frame.bin");
        SimulatorProcess good, silent, other;
        const QString goodPort = good.start({"--model", "LD-100", "--frame-out", frameFile});
        const QString silentPort = silent.start({"--silent-from", "identity"});
        const QString otherPort = other.start({"--model", "LD-12"});
        QVERIFY(!goodPort.isEmpty() && !silentPort.isEmpty() && !otherPort.isEmpty());

        QElapsedTimer clock;
        clock.start();
        const CtlResult r
            = runCtl({"upload", document, "--port", goodPort, "--port", silentPort, "--port", otherPort, "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        // The silent port's eleven probes take ten seconds; the others do not wait for it.
        QVERIFY(clock.elapsed() < 15000);
        QCOMPARE(r.exitCode, 5);
        const auto row = [&](const QString &port) { return summaryRow(r, port); };
        QCOMPARE(row(goodPort)["result"].toString(), QStringLiteral("sent"));
        QCOMPARE(row(goodPort)["exitStatus"].toInt(), 0);
        QCOMPARE(row(goodPort)["modelFound"].toString(), QStringLiteral("LD-100"));
        QCOMPARE(row(silentPort)["result"].toString(), QStringLiteral("no controller"));
        QCOMPARE(row(silentPort)["exitStatus"].toInt(), 5);
        QCOMPARE(row(silentPort)["modelFound"].toString(), QStringLiteral("-"));
        QCOMPARE(row(silentPort)["status"].toString(), QStringLiteral("Not Find pls check connt"));
        QCOMPARE(row(otherPort)["result"].toString(), QStringLiteral("model mismatch"));
        QCOMPARE(row(otherPort)["exitStatus"].toInt(), 6);
        QCOMPARE(row(otherPort)["modelFound"].toString(), QStringLiteral("LD-12/LD-14"));
        QCOMPARE(row(otherPort)["status"].toString(), QStringLiteral("检测到控制器与选定控制不符 LD-100"));
        QVERIFY(row(goodPort)["seconds"].toDouble() < row(silentPort)["seconds"].toDouble());

        QCOMPARE(readAll(frameFile), encodedFrame(document));
        QTRY_COMPARE_WITH_TIMEOUT(silent.count("probe"), MaxProbes, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(other.count("release"), 1, 2000);
        QCOMPARE(other.count("delete pattern"), 0);
    }

    // Every way an upload ends that a controller can bring about, with the
    // exit status scripts branch on.
    void eachEndHasItsExitStatus_data()
    {
        QTest::addColumn<QStringList>("controller"); // simulator options; empty: no controller, no port
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("modelFound");
        QTest::newRow("sent") << QStringList{"--model", "LD-100"} << "sent" << 0 << "LD-100";
        QTest::newRow("no controller") << QStringList{"--silent-from", "identity"} << "no controller" << 5 << "-";
        QTest::newRow("controller of another model")
            << QStringList{"--model", "LD-12"} << "model mismatch" << 6 << "LD-12/LD-14";
        QTest::newRow("refused block") << QStringList{"--error-at-block", "1"} << "refused" << 7 << "LD-100";
        // Thirty seconds of silence once sending has begun.
        QTest::newRow("silent after a block") << QStringList{"--silent-from", "block:1"} << "time-out" << 7 << "LD-100";
        QTest::newRow("line hung up") << QStringList{"--hangup-at-block", "1"} << "link lost" << 8 << "LD-100";
        QTest::newRow("controller that names no model")
            << QStringList{"--model", "anonymous"} << "sent" << 0 << "unnamed (7F)";
        QTest::newRow("port that cannot be opened") << QStringList{} << "port not opened" << 9 << "-";
        QTest::newRow("line that echoes")
            << QStringList{"--echo", "--silent-from", "identity"} << "line echoes" << 5 << "-";
        QTest::newRow("controller answering the delete with 8F 3C in one write")
            << QStringList{"--model", "LD-100", "--before", "delete:8f"} << "sent" << 0 << "LD-100";
    }
    void eachEndHasItsExitStatus()
    {
        QFETCH(QStringList, controller);
        QFETCH(QString, result);
        QFETCH(int, exitCode);
        QFETCH(QString, modelFound);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess sim;
        const QString port = controller.isEmpty() ? dir.filePath("no-such-tty") : sim.start(controller);
        QVERIFY(!port.isEmpty());

        const CtlResult r = runCtl({"upload", document, "--port", port, "--json"}, 60000);
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(summaryRow(r, port)["result"].toString(), result);
        QCOMPARE(summaryRow(r, port)["exitStatus"].toInt(), exitCode);
        QCOMPARE(summaryRow(r, port)["modelFound"].toString(), modelFound);
    }

    // Ctrl-C, a service manager's stop or `timeout`, and a terminal that goes
    // all end the same way: every port closed, the summary (with the port that
    // had finished), and the conventional status.
    void stopRequestClosesEveryPort_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("Ctrl-C") << SIGINT << 130;
        QTest::newRow("SIGTERM") << SIGTERM << 143;
        QTest::newRow("SIGHUP") << SIGHUP << 129;
    }
    void stopRequestClosesEveryPort()
    {
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess silent, stalled, good;
        const QString silentPort = silent.start({"--silent-from", "identity"});
        const QString stalledPort = stalled.start({"--silent-from", "block:1"});
        const QString goodPort = good.start({"--model", "LD-100"});
        QVERIFY(!silentPort.isEmpty() && !stalledPort.isEmpty() && !goodPort.isEmpty());

        QProcess ctl;
        ctl.start(QStringLiteral(CTL_PATH),
                  {"upload", document, "--port", silentPort, "--port", stalledPort, "--port", goodPort, "--json"});
        QVERIFY(ctl.waitForStarted());
        QString err;
        QTRY_VERIFY2_WITH_TIMEOUT((err += QString::fromUtf8(ctl.readAllStandardError())).contains(stalledPort + ": 0\n")
                                      && err.contains(goodPort + ": sent\n"),
                                  qPrintable(err), 5000);
        ::kill(pid_t(ctl.processId()), signal);
        QVERIFY(ctl.waitForFinished(5000));
        QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ctl.exitCode(), exitCode);
        const QJsonArray rows = QJsonDocument::fromJson(ctl.readAllStandardOutput()).object().value("ports").toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]["result"].toString(), QStringLiteral("interrupted"));
        QCOMPARE(rows[1]["result"].toString(), QStringLiteral("interrupted"));
        QCOMPARE(rows[2]["result"].toString(), QStringLiteral("sent"));
        // Each interrupted port carries the signal's status, as the process does.
        QCOMPARE(rows[0]["exitStatus"].toInt(), exitCode);
        QCOMPARE(rows[1]["exitStatus"].toInt(), exitCode);
        QCOMPARE(rows[2]["exitStatus"].toInt(), 0);
        // Nothing more crosses the line once the tool has gone.
        QTRY_VERIFY_WITH_TIMEOUT(silent.count("probe") > 0, 2000);
        QTest::qWait(200);
        const int probes = silent.count("probe");
        QTest::qWait(1500);
        QCOMPARE(silent.count("probe"), probes);
    }

    // Two names of one device would run two interleaved exchanges on one
    // controller; the upload refuses before opening either.
    void samePortUnderTwoNames()
    {
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess sim;
        const QString port = sim.start({"--model", "LD-100"});
        QVERIFY(!port.isEmpty());
        const QString link = dir.filePath("controller");
        QVERIFY(QFile::link(port, link));

        const CtlResult r = runCtl({"upload", document, "--port", port, "--port", link});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("ports %1 and %2 are the same device").arg(port, link)),
                 qPrintable(r.err));
        QTest::qWait(300);
        QCOMPARE(sim.count("probe"), 0);
    }

    // A line that sends every byte back: the probe's echo starts with AA, an
    // acknowledgement's code. The exchange ends at the first echo, saying so,
    // instead of sending blocks and completions to its own echoes, however
    // the line cuts the echo.
    void echoingLineIsNotFlooded_data()
    {
        QTest::addColumn<QStringList>("echo"); // simulator options
        QTest::newRow("whole") << QStringList{"--echo"};
        QTest::newRow("byte by byte, 20 ms apart") << QStringList{"--echo-pieces", "1", "--echo-every", "20"};
        QTest::newRow("in pieces of 2 and 1, 5 ms apart") << QStringList{"--echo-pieces", "2,1", "--echo-every", "5"};
    }
    void echoingLineIsNotFlooded()
    {
        QFETCH(QStringList, echo);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));
        SimulatorProcess sim;
        const QString port = sim.start(echo + QStringList{"--silent-from", "identity"});
        QVERIFY(!port.isEmpty());

        const CtlResult r = runCtl({"upload", document, "--port", port, "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(summaryRow(r, port)["status"].toString().contains(QStringLiteral("回显")), qPrintable(r.out));
        QVERIFY2(summaryRow(r, port)["seconds"].toDouble() < 5, qPrintable(r.out)); // not eleven probes
        QTest::qWait(300);
        const QStringList log = sim.log();
        QCOMPARE(sim.count("probe"), 1);
        QVERIFY2(log.filter(QRegularExpression("^block|^upload complete")).isEmpty(), qPrintable(log.join('\n')));
    }

    // Every CSV row starts with the download's time and the port; a line
    // that is not a lane's six numbers goes to standard error with its text,
    // and the exit status says the download was incomplete.
    void statisticsDownload_data()
    {
        QTest::addColumn<QByteArray>("statistics");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reported"); // on standard error
        // Without --lanes only the quiet gap ends it: complete all the same.
        QTest::newRow("three lanes") << QByteArray("1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                                   "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n"
                                                   "3\t\t1\t\t9\t\t10\t 1\t\t3 \r\n")
                                     << 3 << 0 << "";
        QTest::newRow("three lanes and a line of text") << QByteArray("1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                                                      "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n"
                                                                      "LD-100 V2.1\r\n"
                                                                      "3\t\t1\t\t9\t\t10\t 1\t\t3 \r\n")
                                                        << 3 << 10 << "LD-100 V2.1";
        QTest::newRow("a line of seven numbers") << QByteArray("1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                                               "2\t\t0\t\t2\t\t50\t 0\t\t2\t\t9 \r\n")
                                                 << 1 << 10 << "2\t\t0\t\t2\t\t50\t 0\t\t2\t\t9";
        // More than one read: the window's text gets a blank after each piece,
        // which must not split a number of the table.
        QByteArray hundred;
        for (int lane = 1; lane <= 100; ++lane)
            hundred += QByteArray::number(lane) + "\t\t65535\t\t65535\t\t65535\t 65535\t\t65535 \r\n";
        QTest::newRow("a hundred lanes") << hundred << 100 << 0 << "";
    }
    void statisticsDownload()
    {
        QFETCH(QByteArray, statistics);
        QFETCH(int, rows);
        QFETCH(int, exitCode);
        QFETCH(QString, reported);
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", statistics);
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile});
        QVERIFY(!port.isEmpty());

        const CtlResult text = runCtl({"stats", "--port", port});
        QVERIFY2(text.finished, qPrintable(text.err));
        QCOMPARE(text.exitCode, exitCode);
        QCOMPARE(text.outBytes, DownloadHeader().toUtf8() + statistics);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("download request"), 1, 2000);

        const CtlResult csv = runCtl({"stats", "--port", port, "--csv"});
        QCOMPARE(csv.exitCode, exitCode);
        const QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), rows + 1);
        QCOMPARE(lines.first(), QStringLiteral("时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态"));
        for (const QString &line : lines.mid(1))
            QVERIFY2(csvRow(port, exitCode == 0).match(line).hasMatch(), qPrintable(line));
        if (reported.isEmpty())
            QCOMPARE(csv.err, QString());
        else
            QVERIFY2(csv.err.contains(reported) && csv.err.contains(QStringLiteral("incomplete")), qPrintable(csv.err));

        const CtlResult json = runCtl({"stats", "--port", port, "--json"});
        QCOMPARE(json.exitCode, exitCode);
        const QJsonObject answer = QJsonDocument::fromJson(json.outBytes).object();
        QCOMPARE(answer["port"].toString(), port);
        QVERIFY(QDateTime::fromString(answer["time"].toString(), Qt::ISODate).isValid());
        QCOMPARE(answer["rows"].toArray().size(), rows);
        QCOMPARE(answer["complete"].toBool(), exitCode == 0);
    }

    // stats and upload record into the ledger, on the machine the port stands
    // for; what they recorded is what ledger lists.
    void downloadsAndUploadsAreRecorded()
    {
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt",
                                             "1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                             "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n");
        const QString document = write(dir, "settings.ini", savedDocument(0));
        const QString ledger = dir.filePath("ledger.sqlite");
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile});
        QVERIFY(!port.isEmpty());

        const CtlResult named = runCtl({"stats", "--port", port, "--ledger", ledger, "--machine", "入口 3号机"});
        QVERIFY2(named.finished && named.exitCode == 0, qPrintable(named.err));
        // The port stands for the machine named on it from now on.
        const CtlResult again = runCtl({"stats", "--port", port, "--ledger", ledger});
        QVERIFY2(again.finished && again.exitCode == 0, qPrintable(again.err));
        const CtlResult upload = runCtl({"upload", document, "--port", port, "--ledger", ledger});
        QVERIFY2(upload.finished && upload.exitCode == 0, qPrintable(upload.err));
        const CtlResult unrecorded = runCtl({"stats", "--port", port, "--ledger", ledger, "--no-ledger"});
        QCOMPARE(unrecorded.exitCode, 2);

        const CtlResult csv = runCtl({"ledger", "downloads", "--ledger", ledger, "--csv"});
        QCOMPARE(csv.exitCode, 0);
        QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态,机器"));
        const QStringList values{"1,3,7,100,2,1", "2,0,2,50,0,2", "1,3,7,100,2,1", "2,0,2,50,0,2"};
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).endsWith(u',' + port + u',' + values.at(i) + QStringLiteral(",完整,入口 3号机")),
                     qPrintable(lines.at(i)));

        const CtlResult uploads = runCtl({"ledger", "uploads", "--ledger", ledger, "--json"});
        QCOMPARE(uploads.exitCode, 0);
        const QJsonArray list = QJsonDocument::fromJson(uploads.outBytes).array();
        QCOMPARE(list.size(), 1);
        const QJsonObject sent = list.first().toObject();
        QCOMPARE(sent["machine"].toString(), QStringLiteral("入口 3号机"));
        QCOMPARE(sent["result"].toString(), QStringLiteral("Sent"));
        QCOMPARE(sent["model"].toString(), QStringLiteral("LD-100"));
        QCOMPARE(QByteArray::fromHex(sent["frame"].toString().toLatin1()), encodedFrame(document));
        QCOMPARE(QByteArray::fromBase64(sent["document"].toString().toLatin1()), readAll(document));
    }

    // A ledger that is refused stops stats before the port opens, and is left as it was.
    void refusedLedgerStopsStatsFirst()
    {
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", "1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n");
        const QString ledger = write(dir, "ledger.sqlite", "time,port\n");
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile});
        QVERIFY(!port.isEmpty());
        const CtlResult r = runCtl({"stats", "--port", port, "--ledger", ledger});
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.err.contains(ledger + ": not a ledger"), qPrintable(r.err));
        QCOMPARE(readAll(ledger), QByteArray("time,port\n"));
        QCOMPARE(r.out, QString());
        QCOMPARE(sim.count("download request"), 0);
    }

    // A controller with more lanes than --lanes names: every row it sends is
    // kept and the answer is complete; the next stats right after reads its
    // own answer alone, nothing of the earlier one.
    void moreLanesThanExpected()
    {
        const auto [hundred, values] = hundredLanes();
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", hundred);
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile, "--burst", "64", "--burst-every", "5"});
        QVERIFY(!port.isEmpty());

        const CtlResult csv = runCtl({"stats", "--port", port, "--lanes", "8", "--csv"});
        QVERIFY2(csv.finished, qPrintable(csv.err));
        QCOMPARE(csv.err, QString());
        QCOMPARE(csv.exitCode, 0);
        const QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 100);
        for (int lane = 1; lane <= 100; ++lane) {
            QVERIFY2(csvRow(port).match(lines.at(lane)).hasMatch(), qPrintable(lines.at(lane)));
            QVERIFY2(lines.at(lane).contains(u',' + port + u',' + values.at(lane - 1) + u','),
                     qPrintable(lines.at(lane)));
        }

        const CtlResult text = runCtl({"stats", "--port", port, "--lanes", "8"});
        QVERIFY2(text.finished, qPrintable(text.err));
        QCOMPARE(text.err, QString());
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.outBytes, DownloadHeader().toUtf8() + hundred);
        QTRY_COMPARE_WITH_TIMEOUT(sim.count("download request"), 2, 2000);
    }

    // A download cut short leaves the controller sending the rest of its
    // answer; the next download reads only its own answer, none of that rest.
    // The answer takes 1.5 s here (61 packets of 64 bytes, 25 ms apart).
    void cutShortAnswerJoinsNoLaterDownload_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::newRow("Ctrl-C in stats, then stats again") << "interrupt";
        QTest::newRow("--every 1: the next request falls due mid-answer") << "every";
    }
    void cutShortAnswerJoinsNoLaterDownload()
    {
        QFETCH(QString, cut);
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", hundredLanes().text);
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile, "--burst", "64", "--burst-every", "25"});
        QVERIFY(!port.isEmpty());

        if (cut == "every") {
            const CtlResult csv
                = runCtl({"stats", "--port", port, "--lanes", "8", "--every", "1", "--count", "3", "--csv"});
            QVERIFY2(csv.finished, qPrintable(csv.err));
            QCOMPARE(csv.err, QString());
            QCOMPARE(csv.exitCode, 0);
            QCOMPARE(hundredLaneAnswers(csv.out, port, 3), QString());
            return;
        }
        QProcess first;
        first.start(QStringLiteral(CTL_PATH), {"stats", "--port", port});
        QByteArray printed;
        QTRY_VERIFY_WITH_TIMEOUT((printed += first.readAllStandardOutput()).contains("\n10\t\t"), 5000);
        ::kill(pid_t(first.processId()), SIGINT);
        QVERIFY(first.waitForFinished(5000));
        QVERIFY2(!printed.contains("\n100\t\t"), "the first answer was not cut short");

        const CtlResult csv = runCtl({"stats", "--port", port, "--lanes", "8", "--csv"});
        QVERIFY2(csv.finished, qPrintable(csv.err));
        QCOMPARE(csv.err, QString());
        QCOMPARE(csv.exitCode, 0);
        QCOMPARE(hundredLaneAnswers(csv.out, port, 1), QString());
    }

    // Repeated downloads append rows under the one header, each with its own time.
    void repeatedStatisticsShareOneHeader()
    {
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", "1 3 7 100 2 1\r\n2 0 2 50 0 2\r\n");
        SimulatorProcess sim;
        const QString port = sim.start({"--statistics-file", statisticsFile});
        QVERIFY(!port.isEmpty());
        const CtlResult csv
            = runCtl({"stats", "--port", port, "--lanes", "2", "--every", "1", "--count", "3", "--csv"});
        QVERIFY2(csv.finished, qPrintable(csv.err));
        QCOMPARE(csv.exitCode, 0);
        const QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 3 * 2);
        QVERIFY(lines.first().startsWith(QStringLiteral("时间,端口,")));
        for (const QString &line : lines.mid(1))
            QVERIFY2(csvRow(port).match(line).hasMatch(), qPrintable(line));
    }

    // A line that never falls quiet: the download is cut at its size limit,
    // what arrived is printed with a note, and the status says so; an
    // answer that keeps coming is no silence.
    void endlessStatisticsAreBounded_data()
    {
        QTest::addColumn<QStringList>("delivery"); // simulator options
        QTest::newRow("at once") << QStringList{};
        // 12.8 KB a second: past the size limit after five seconds, the answer still going.
        QTest::newRow("in 64-byte packets every 5 ms") << QStringList{"--burst", "64", "--burst-every", "5"};
    }
    void endlessStatisticsAreBounded()
    {
        QFETCH(QStringList, delivery);
        QTemporaryDir dir;
        const QString statisticsFile = write(dir, "statistics.txt", "1 3 7 100 2 1\r\n" + QByteArray(100 * 1024, '7'));
        SimulatorProcess sim;
        const QString port = sim.start(QStringList{"--statistics-file", statisticsFile} + delivery);
        QVERIFY(!port.isEmpty());
        const CtlResult r = runCtl({"stats", "--port", port, "--lanes", "16", "--csv"}, 20000);
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 10);
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 1 + 1);
        QVERIFY2(csvRow(port, false).match(r.out.split('\n').at(1)).hasMatch(), qPrintable(r.out));
        QVERIFY2(r.err.contains(QStringLiteral("cut at 65536 bytes")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("no answer")), qPrintable(r.err));
    }

    void statisticsOfAControllerThatDoesNotAnswer()
    {
        SimulatorProcess sim;
        const QString port = sim.start({"--silent-from", "download"});
        QVERIFY(!port.isEmpty());
        const CtlResult r = runCtl({"stats", "--port", port, "--wait", "1"});
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(port), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(CtlLinkTest)
#include "CtlLinkTest.moc"
