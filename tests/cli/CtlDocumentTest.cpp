// lamp-draw-ctl's commands on settings documents: check, encode and simulate,
// run as a user runs them, against what the window makes of the same document.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "CtlProcess.h"
#include "SavedDocument.h"
#include "files/OfflineFile.h"
#include "files/SettingsCommands.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"
#include "settings/ModelSwitch.h"

using namespace ld;

using Values = QList<std::tuple<QString, QString, std::optional<QString>>>;
Q_DECLARE_METATYPE(Values)

namespace {

const QString Config = QStringLiteral("Config");
const QString Ticket = QStringLiteral("ConfigChaiPiao");

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    writeAll(path, content);
    return path;
}

} // namespace

class CtlDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Each finding is named "severity section key"; the label of the first is
    // checked too, since the operator knows fields by their labels.
    void checkReportsEveryUnusableValue_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("ticketRows");
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QString>("firstLabel");

        QTest::newRow("usable document") << 0 << true << Values{} << 0 << QStringList{} << QString();
        QTest::newRow("choice that is not a number") << 0 << true << Values{{Config, "ComboBox_XS", "x"}} << 1
                                                     << QStringList{"problem Config ComboBox_XS"} << "闲时效果";
        QTest::newRow("empty choice") << 0 << true << Values{{Config, "ComboBox_DYS", ""}} << 1
                                      << QStringList{"problem Config ComboBox_DYS"} << "断电保存";
        QTest::newRow("list position outside the list") << 0 << true << Values{{Config, "ComboBox_CJ", "9"}} << 1
                                                        << QStringList{"problem Config ComboBox_CJ"} << "抽奖效果";
        // The remote keys are then read against the lane count in force.
        QTest::newRow("lane count above 100")
            << 0 << true << Values{{Config, "ComboBox_Num", "150"}} << 1
            << QStringList{"problem Config ComboBox_Num", "problem Config ComboBox_Key4_3"} << "抽奖路数";
        QTest::newRow("lane count below 1")
            << 0 << true << Values{{Config, "ComboBox_Num", "-2"}} << 1
            << QStringList{"problem Config ComboBox_Num", "problem Config ComboBox_Key4_3"} << "抽奖路数";
        QTest::newRow("reset total above 65535") << 0 << true << Values{{Config, "ComboBox12", "70000"}} << 1
                                                 << QStringList{"problem Config ComboBox12"} << "抽奖参数重置总数";
        QTest::newRow("negative reset total") << 0 << true << Values{{Config, "ComboBox12", "-1"}} << 1
                                              << QStringList{"problem Config ComboBox12"} << "抽奖参数重置总数";
        QTest::newRow("reset total at the limits")
            << 0 << true << Values{{Config, "ComboBox12", "65535"}} << 0 << QStringList{} << QString();
        QTest::newRow("remote key above the lane count")
            << 0 << true << Values{{Config, "ComboBox_Key2_3", "12"}} << 1
            << QStringList{"problem Config ComboBox_Key2_3"} << "Key2: 第3个";
        QTest::newRow("lane count above the model's limit") << 1 << true << Values{{Config, "ComboBox_Num", "49"}} << 0
                                                            << QStringList{"note Config ComboBox_Num"} << "抽奖路数";
        QTest::newRow("speed that is not a number")
            << 0 << true << Values{{Config, "JS_Edit", "3O"}} << 1 << QStringList{"problem Config JS_Edit"} << "减速值";
        QTest::newRow("empty time-out") << 0 << true << Values{{Config, "Edit_TimeOut", ""}} << 1
                                        << QStringList{"problem Config Edit_TimeOut"} << "超时时间";
        QTest::newRow("flag that is not a number") << 0 << true << Values{{Config, "CheckBox3", "yes"}} << 1
                                                   << QStringList{"problem Config CheckBox3"} << QString();
        QTest::newRow("lane value that is not a number")
            << 0 << true << Values{{"DataS2", "7", "abc"}} << 1 << QStringList{"problem DataS2 7"} << "放奖起始数 No.7";
        QTest::newRow("ticket time-out of a ticket document")
            << 4 << true << Values{{Ticket, "Edit_CSSJ3", "abc"}} << 1
            << QStringList{"problem ConfigChaiPiao Edit_CSSJ3"} << "模式3 超时时间";
        QTest::newRow("ticket ball count that is not a number")
            << 5 << true << Values{{Ticket, "ComboBox_RedOut2", "two"}} << 1
            << QStringList{"problem ConfigChaiPiao ComboBox_RedOut2"} << "模式2 红球出奖数";
        QTest::newRow("every problem, not only the first")
            << 0 << true << Values{{Config, "ComboBox_XS", "x"}, {Config, "JS_Edit", "3O"}, {"DataS1", "5", "q"}} << 1
            << QStringList{"problem Config ComboBox_XS", "problem Config JS_Edit", "problem DataS1 5"} << "闲时效果";
        QTest::newRow("missing key") << 0 << true << Values{{Config, "ComboBox_SD", std::nullopt}} << 0
                                     << QStringList{"note Config ComboBox_SD"} << "流水追光";
        QTest::newRow("document without the ticket rows")
            << 0 << false << Values{} << 0 << QStringList{"note ConfigChaiPiao "} << QString();
    }
    void checkReportsEveryUnusableValue()
    {
        QFETCH(int, model);
        QFETCH(bool, ticketRows);
        QFETCH(Values, values);
        QFETCH(int, exitCode);
        QFETCH(QStringList, findings);
        QFETCH(QString, firstLabel);

        QByteArray document = withValues(savedDocument(model), values);
        if (!ticketRows)
            document = document.left(document.indexOf("[ConfigChaiPiao]"));
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", document);

        const CtlResult r = runCtl({"check", path, "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, exitCode);
        const QJsonObject report = QJsonDocument::fromJson(r.outBytes).object();
        QCOMPARE(report.value("usable").toBool(), exitCode == 0);
        QStringList seen;
        for (const QJsonValue &f : report.value("findings").toArray()) {
            const QJsonObject o = f.toObject();
            seen << o.value("severity").toString() + ' ' + o.value("section").toString() + ' '
                    + o.value("key").toString();
        }
        QCOMPARE(seen.join(" | "), findings.join(" | "));
        if (!firstLabel.isEmpty())
            QCOMPARE(report.value("findings").toArray().first().toObject().value("label").toString(), firstLabel);

        // Without --json the same findings, one a line, each with its label.
        const CtlResult text = runCtl({"check", path});
        QCOMPARE(text.exitCode, exitCode);
        QCOMPARE(text.out.count('\n'), findings.size() + 1);
        if (!firstLabel.isEmpty())
            QVERIFY2(text.out.contains(QStringLiteral("“%1”").arg(firstLabel)), qPrintable(text.out));
    }

    // The window: "调取设置" loads the document, "保存脱机设置文件" writes the file.
    void encodeOfflineEqualsTheWindowsOfflineFile_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("size");
        QTest::newRow("LD-100") << 0 << 649;
        QTest::newRow("LD-12") << 1 << 121;
        QTest::newRow("LD-16_MP3") << 3 << 650;
    }
    void encodeOfflineEqualsTheWindowsOfflineFile()
    {
        QFETCH(int, model);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(model));

        StartedForm window;
        window.fx.nextOpenName = document;
        loadSettings(window.form);
        window.fx.nextSaveName = dir.filePath("window.dat");
        writeOfflineFile(window.form);
        const QByteArray windowFile = readAll(dir.filePath("window.txt"));
        QCOMPARE(windowFile.size(), size);

        const CtlResult r = runCtl({"encode", document, "--format", "offline", "-o", dir.filePath("cli.dat")});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("cli.dat")));
        QVERIFY2(r.err.contains("cli.txt"), qPrintable(r.err)); // the name it was written under
        QCOMPARE(readAll(dir.filePath("cli.txt")), windowFile);

        // The same bytes reach standard output and a file named with -o.
        QCOMPARE(runCtl({"encode", document, "--format", "bin"}).outBytes, windowFile);
        QVERIFY(runCtl({"encode", document, "--format", "bin", "-o", dir.filePath("frame.bin")}).exitCode == 0);
        QCOMPARE(readAll(dir.filePath("frame.bin")), windowFile);
        QCOMPARE(runCtl({"encode", document}).outBytes, windowFile.toHex(' ').toUpper() + '\n');
    }

    // --model picks the model as the operator does in the window's list; the
    // ticket models get the ticket frame.
    void modelNamedOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model");
        QTest::newRow("LD-12") << "LD-12" << 1;
        QTest::newRow("short name of a ticket model") << "ld-cp02" << 5;
        QTest::newRow("full name of a ticket model") << "LD-CP01(彩票)" << 4;
    }
    void modelNamedOnTheCommandLine()
    {
        QFETCH(QString, name);
        QFETCH(int, model);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));

        StartedForm window;
        window.fx.nextOpenName = document;
        loadTicketSettings(window.form);
        window.form.modelList.select(model);
        applyModel(window.form);
        if (isTicketModel(window.form.model()))
            encodeTicketFrame(window.form);
        else
            encodeSettingsFrame(window.form);

        const CtlResult r = runCtl({"encode", document, "--model", name, "--format", "bin"});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outBytes, frameBytes(window.form.frame));
    }

    void badInputEndsWithItsExitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named"); // what standard error must name

        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "frobnicate";
        QTest::newRow("no file named") << QStringList{"check"} << 2 << "usage";
        QTest::newRow("unknown option") << QStringList{"check", "@good", "--bogus"} << 2 << "bogus";
        QTest::newRow("missing file") << QStringList{"check", "@none.ini"} << 3 << "none.ini";
        QTest::newRow("folder for a file") << QStringList{"encode", "@"} << 3 << "Not a regular file";
        QTest::newRow("value that does not convert") << QStringList{"encode", "@bad"} << 4 << "闲时效果";
        QTest::newRow("speed that does not convert")
            << QStringList{"encode", "@badspeed"} << 4 << "badspeed: “减速值:”";
        QTest::newRow("unknown model") << QStringList{"encode", "@good", "--model", "LD-99"} << 2 << "LD-99";
        QTest::newRow("offline file of a ticket model")
            << QStringList{"encode", "@ticket", "--format", "offline", "-o", "@x.txt"} << 2 << "ordinary";
        QTest::newRow("offline file without a name")
            << QStringList{"encode", "@good", "--format", "offline"} << 2 << "-o";
        QTest::newRow("folder that does not exist")
            << QStringList{"encode", "@good", "-o", "/nonexistent/folder/frame.bin"} << 3 << "/nonexistent/folder";
        QTest::newRow("offline file in a folder that does not exist")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "/nonexistent/folder/x.txt"} << 3
            << "/nonexistent/folder/x.txt";
        // The output must be a file of its own.
        QTest::newRow("output that is the document") << QStringList{"encode", "@good", "-o", "@good"} << 2 << "good";
        QTest::newRow("offline file that would be the document")
            << QStringList{"encode", "@hall.txt", "--format", "offline", "-o", "@hall.ini"} << 2 << "hall.txt";
        QTest::newRow("output that is a folder") << QStringList{"encode", "@good", "-o", "@"} << 2 << "folder";
        QTest::newRow("offline file named as a folder")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "@sub/"} << 2 << "folder";
        QTest::newRow("empty output name") << QStringList{"encode", "@good", "-o", ""} << 2 << "-o takes a file name";
        QTest::newRow("upload without a port") << QStringList{"upload", "@good"} << 2 << "--port";
        // Stopped before any port is opened: the port named does not exist.
        QTest::newRow("upload of a document that does not convert")
            << QStringList{"upload", "@bad", "--port", "/nonexistent/tty"} << 4 << "闲时效果";
        QTest::newRow("runs that are not a number") << QStringList{"simulate", "@good", "--runs", "x"} << 2 << "--runs";
        // The timers count milliseconds in an int: 2147483 s is the most.
        QTest::newRow("repeat beyond the timers' range")
            << QStringList{"stats", "--port", "@none", "--every", "2147484"} << 2 << "--every";
        QTest::newRow("wait beyond the timers' range")
            << QStringList{"stats", "--port", "@none", "--wait", "2147484"} << 2 << "--wait";
        QTest::newRow("wait at the top of the range, then no port")
            << QStringList{"stats", "--port", "@none", "--wait", "2147483"} << 9 << "none";
        // -v is the tool's --version, never a command's option.
        QTest::newRow("-v after a command's name")
            << QStringList{"simulate", "@good", "-v"} << 2 << "Unknown option 'v'";
    }
    void badInputEndsWithItsExitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        QTemporaryDir dir;
        write(dir, "good", savedDocument(0));
        write(dir, "ticket", savedDocument(4));
        write(dir, "bad", withValues(savedDocument(0), {{Config, "ComboBox_XS", "x"}}));
        write(dir, "badspeed", withValues(savedDocument(0), {{Config, "JS_Edit", "3O"}}));
        write(dir, "hall.txt", savedDocument(0));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const auto files = [&] {
            QMap<QString, QByteArray> content;
            QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                content.insert(path, readAll(path));
            }
            return content;
        };
        const QMap<QString, QByteArray> before = files();
        for (QString &a : arguments) {
            if (a.startsWith(u'@'))
                a = a == QLatin1String("@sub/") ? dir.path() + "/sub/" : dir.filePath(a.mid(1));
        }
        const CtlResult r = runCtl(arguments);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(named) || r.err.contains(QDir::toNativeSeparators(named)), qPrintable(r.err));
        QVERIFY2(!r.err.contains("QSaveFile"), qPrintable(r.err)); // Qt's own warnings are no message of ours
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out)); // standard output is for results only
        QCOMPARE(files(), before); // nothing written, nothing overwritten
    }

    // Results that cannot be written are no success: standard output on a
    // full disk ends with status 3 and a message naming it.
    void resultsThatCannotBeWritten_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("encode") << QStringList{"encode", "@good"} << 3;
        QTest::newRow("encode, the raw bytes") << QStringList{"encode", "@good", "--format", "bin"} << 3;
        QTest::newRow("check of a usable document") << QStringList{"check", "@good"} << 3;
        QTest::newRow("check of an unusable document") << QStringList{"check", "@bad"} << 3;
        QTest::newRow("simulate") << QStringList{"simulate", "@good"} << 3;
        QTest::newRow("simulate as JSON") << QStringList{"simulate", "@good", "--json"} << 3;
        QTest::newRow("help") << QStringList{"--help"} << 3;
        // Nothing goes to standard output: nothing is lost.
        QTest::newRow("offline file written to disk")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "@x.txt"} << 0;
    }
    void resultsThatCannotBeWritten()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
#ifndef Q_OS_LINUX
        QSKIP("needs /dev/full");
#endif
        QTemporaryDir dir;
        write(dir, "good", savedDocument(0));
        write(dir, "bad", withValues(savedDocument(0), {{Config, "ComboBox_XS", "x"}}));
        for (QString &a : arguments) {
            if (a.startsWith(u'@'))
                a = dir.filePath(a.mid(1));
        }
        QProcess ctl;
        ctl.setStandardOutputFile(QStringLiteral("/dev/full"));
        ctl.start(QStringLiteral(CTL_PATH), arguments);
        QVERIFY(ctl.waitForFinished(30000));
        QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(ctl.readAllStandardError());
        QCOMPARE(ctl.exitCode(), exitCode);
        QCOMPARE(err.contains("standard output: cannot write: "), exitCode != 0);
    }

    void versionIsTheProjects_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
    }
    void versionIsTheProjects()
    {
        QFETCH(QString, option);
        const CtlResult r = runCtl({option});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("lamp-draw-ctl " PROJECT_VERSION "\n"));
    }

    // Lane 1 may win twice, lane 2 only after another lane won: the first run
    // after start-up wins 2, 1, 1, 2; the second goes on from lane 2 and fails.
    void simulationCarriesTheRotationAcrossRuns()
    {
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0, [](MainForm &form) {
                                           form.laneCountList.select(1);
                                           for (ComboBoxState &key : form.remoteKeys)
                                               key.select(0);
                                           form.resetTotalList.setText("4");
                                           form.prize = PrizeTable{};
                                           form.prize.winTotal[1] = 2;
                                           form.prize.releaseInterval[2] = 1;
                                       }));
        const CtlResult r = runCtl({"simulate", document, "--runs", "2", "--verbose", "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 1);
        const QJsonArray runs = QJsonDocument::fromJson(r.outBytes).array();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0]["report"].toString(), QStringLiteral("OK！共模拟次数：4"));
        QCOMPARE(runs[0]["lanes"].toArray(), QJsonArray({2, 1, 1, 2}));
        QCOMPARE(runs[1]["report"].toString(), QStringLiteral("模拟抽奖报错! 共抽次数：3"));
        QCOMPARE(runs[1]["lanes"].toArray(), QJsonArray({1, 2, 1}));

        const CtlResult text = runCtl({"simulate", document});
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, QStringLiteral("OK！共模拟次数：4\n"));
    }
};

QTEST_GUILESS_MAIN(CtlDocumentTest)
#include "CtlDocumentTest.moc"
