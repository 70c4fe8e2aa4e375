// lamp-draw-ctl ledger: listing, filtering and merging ledgers, and refusing
// files that are none.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "CtlProcess.h"
#include "LedgerFixtures.h"
#include "StartedForm.h"
#include "ledger/Ledger.h"

using namespace ld;
using namespace ld::test;

namespace {

// This connection has a serial number, COM3 below has none. The machines listing then shows "USB
// serial A9K3" for one and "port COM3" for the other, so both ways of telling a machine are
// covered.
const Connection UsbA{QStringLiteral("ttyUSB0"), QStringLiteral("A9K3")};
const Connection Com3{QStringLiteral("COM3"), {}};

// Two machines: 入口 3号机 downloaded on 1 and 3 March, COM3 on 2 March and sent settings then.
void makeLedger(const QString &path)
{
    // The ledger lives only as long as this function, so it is gone before a test starts the tool
    // on the same file.
    Ledger ledger;
    QCOMPARE(ledger.open(path), LedgerStatus::Open);
    // The name is given only here. The 3 March download on the same connection passes none and is
    // still expected under 入口 3号机, so an empty name must keep the one already stored.
    QVERIFY(ledger.recordDownload(UsbA, QStringLiteral("入口 3号机"),
                                  downloadAt(shanghai(QStringLiteral("2026-03-01T10:00:00+08:00")), 2)));
    QVERIFY(ledger.recordDownload(Com3, {}, downloadAt(shanghai(QStringLiteral("2026-03-02T10:00:00+08:00")), 1, 5)));
    // The 9 shifts the numbers so that the two downloads can be told apart: lane 1 has 10 drawn
    // and 1 released on 1 March, 19 and 10 here.
    QVERIFY(ledger.recordDownload(UsbA, {}, downloadAt(shanghai(QStringLiteral("2026-03-03T10:00:00+08:00")), 2, 9)));
    // The frame is the two bytes AA 01, which the uploads listing counts as FRAME BYTES 2.
    QVERIFY(ledger.recordUpload(Com3, {},
                                {shanghai(QStringLiteral("2026-03-02T11:00:00+08:00")),
                                 QStringLiteral("LD-12"),
                                 QStringLiteral("Sent"),
                                 {},
                                 QByteArray("[Main]\r\n"),
                                 QByteArray::fromHex("aa01")}));
}

} // namespace

// Each slot builds its ledgers in a temporary folder of its own, runs the real tool on them and
// judges it by exit status, output and the files left behind. No test depends on what another one
// wrote.
class CtlLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void listings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");

        // Columns are padded by display width, with a Chinese character taking two cells: 入口 3号机
        // is 10 cells, plus two blanks makes 12, the same as MACHINE and its five blanks. A
        // machine without an upload shows "-".
        QTest::newRow("machines") << QStringList{"ledger"}
                                  << "MACHINE     CONNECTION       DOWNLOADS  LAST DOWNLOAD              LAST UPLOAD\n"
                                     "COM3        port COM3        1          2026-03-02T10:00:00+08:00  "
                                     "2026-03-02T11:00:00+08:00 (Sent)\n"
                                     "入口 3号机  USB serial A9K3  2          2026-03-03T10:00:00+08:00  -\n";
        // One row per lane: two downloads of two lanes give four rows. The machine comes as a
        // tenth column, after the state.
        QTest::newRow("downloads of one machine as CSV")
            << QStringList{"ledger", "downloads", "--machine", "入口 3号机", "--csv"}
            << "时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态,机器\n"
               "2026-03-01T10:00:00+08:00,ttyUSB0,1,10,3,7,1,2,完整,入口 3号机\n"
               "2026-03-01T10:00:00+08:00,ttyUSB0,2,20,3,7,2,2,完整,入口 3号机\n"
               "2026-03-03T10:00:00+08:00,ttyUSB0,1,19,3,7,10,2,完整,入口 3号机\n"
               "2026-03-03T10:00:00+08:00,ttyUSB0,2,29,3,7,11,2,完整,入口 3号机\n";
        // Both bounds carry their offset, so the result does not hang on the time zone of the
        // computer running the test.
        QTest::newRow("a day is the whole day")
            << QStringList{"ledger",  "downloads",
                           "--since", "2026-03-02T00:00+08:00",
                           "--until", "2026-03-02T23:59+08:00"}
            << "TIME                       MACHINE  PORT  MODEL   LANES  STATE\n"
               "2026-03-02T10:00:00+08:00  COM3     COM3  LD-100  1      complete\n";
        QTest::newRow("uploads") << QStringList{"ledger", "uploads"}
                                 << "TIME                       MACHINE  PORT  MODEL  RESULT  FRAME BYTES\n"
                                    "2026-03-02T11:00:00+08:00  COM3     COM3  LD-12  Sent    2\n";
    }

    void listings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QTemporaryDir dir;
        const QString path = dir.filePath("ledger.sqlite");
        makeLedger(path);
        const CtlResult r = runCtl(arguments + QStringList{"--ledger", path});
        // Checking finished first keeps a run that timed out from being reported as a wrong
        // listing.
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, out);
    }

    void sinceAndUntilAreInclusive_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QStringList>("times");
        // A bare day as the upper bound reaches to its end: --until 2026-03-03 still takes in the
        // download at 10:00 that day.
        QTest::newRow("days, in local time") << QStringList{"--since", "2026-03-02", "--until", "2026-03-03"}
                                             << QStringList{"2026-03-02T10:00:00+08:00", "2026-03-03T10:00:00+08:00"};
        // The bound equals the time of the last download exactly, so a strict comparison would
        // lose the row.
        QTest::newRow("to the millisecond")
            << QStringList{"--since", "2026-03-03T10:00:00+08:00"} << QStringList{"2026-03-03T10:00:00+08:00"};
        QTest::newRow("until before the first") << QStringList{"--until", "2026-03-01T09:59:59+08:00"} << QStringList{};
    }

    void sinceAndUntilAreInclusive()
    {
        QFETCH(QStringList, range);
        QFETCH(QStringList, times);
        QTemporaryDir dir;
        const QString path = dir.filePath("ledger.sqlite");
        makeLedger(path);
        QProcessEnvironment shanghaiTime = QProcessEnvironment::systemEnvironment();
        // Bare days are read in the tool's local time. At UTC-8 the download of 2 March
        // 10:00+08:00 falls on 1 March 18:00, and --since 2026-03-02 would drop it.
        shanghaiTime.insert("TZ", "Asia/Shanghai");
        const CtlResult r
            = runCtl(QStringList{"ledger", "downloads", "--json", "--ledger", path} + range, 30000, shanghaiTime);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList found;
        // The last data row expects no times at all, and unreadable output would also give none.
        // The exit status check above is what tells the two apart.
        for (const QJsonValue &d : QJsonDocument::fromJson(r.outBytes).array())
            found << d.toObject()["time"].toString();
        QCOMPARE(found, times);
    }

    void mergeBringsEachRecordInOnce()
    {
        QTemporaryDir dir;
        const QString office = dir.filePath("office.sqlite");
        const QString venue = dir.filePath("venue.sqlite");
        makeLedger(office);
        {
            // The inner block ends this ledger's life before the file's bytes are read for the
            // later comparison.
            Ledger other;
            QCOMPARE(other.open(venue), LedgerStatus::Open);
            // One download the office holds, one it does not.
            QVERIFY(other.recordDownload(UsbA, {}, downloadAt(shanghai("2026-03-01T10:00:00+08:00"), 2)));
            // The 1 March download above was stored without a name here and with one in the
            // office, yet must count as present. Only this one of 4 March is new.
            QVERIFY(other.recordDownload(UsbA, {}, downloadAt(shanghai("2026-03-04T10:00:00+08:00"), 2)));
        }
        const QByteArray venueBytes = readAll(venue);
        const CtlResult first = runCtl({"ledger", "merge", venue, "--ledger", office});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, QStringLiteral("1 records added, 1 already present\n"));
        const CtlResult second = runCtl({"ledger", "merge", venue, "--ledger", office, "--json"});
        // Merging again adds nothing: the record added by the first run is now present too, so the
        // count goes from 1 to 2.
        QCOMPARE(second.out, QStringLiteral("{\"added\":0,\"present\":2}\n"));
        // Two merges have read the venue's ledger by now, and neither may change a byte of it.
        QCOMPARE(readAll(venue), venueBytes);
        const CtlResult machines = runCtl({"ledger", "--ledger", office, "--machine", "入口 3号机", "--json"});
        // Two downloads from makeLedger and the one merged in. The merged record came without a
        // name, so it has to join the machine by its connection.
        QCOMPARE(QJsonDocument::fromJson(machines.outBytes).array().first().toObject()["downloads"].toInt(), 3);
    }

    void refusedFilesAreNamedAndLeftAlone_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FILE stands for the file
        QTest::addColumn<QString>("message");
        QTest::newRow("listing") << QStringList{"ledger", "--ledger", "FILE"} << "FILE: not a ledger";
        QTest::newRow("merging from it") << QStringList{"ledger", "merge", "FILE", "--ledger", "OURS"}
                                         << "FILE: not a ledger";
        QTest::newRow("merging into it") << QStringList{"ledger", "merge", "OURS", "--ledger", "FILE"}
                                         << "FILE: not a ledger";
    }

    void refusedFilesAreNamedAndLeftAlone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.sqlite");
        const QString ours = dir.filePath("ours.sqlite");
        makeLedger(ours);
        // The name ends in .sqlite but the content is plain text, so the refusal has to come from
        // what is in the file.
        writeAll(file, "time,port\n2026-03-01,COM3\n");
        arguments.replaceInStrings("FILE", file).replaceInStrings("OURS", ours);
        const CtlResult r = runCtl(arguments);
        QCOMPARE(r.exitCode, 3);
        // The tool prints paths with the platform's separators, so the expected path is converted
        // before comparing.
        QVERIFY2(r.err.contains(message.replace("FILE", QDir::toNativeSeparators(file))), qPrintable(r.err));
        QCOMPARE(readAll(file), QByteArray("time,port\n2026-03-01,COM3\n"));
    }

    void refusedLedgerToBringInMakesNoLedger()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("notes.sqlite");
        writeAll(file, "time,port\n");
        const QString ours = dir.filePath("new.sqlite");
        const CtlResult r = runCtl({"ledger", "merge", file, "--ledger", ours});
        QCOMPARE(r.exitCode, 3);
        // The source has to be checked before the target is created, or a refused merge would
        // leave an empty new ledger behind.
        QVERIFY(!QFileInfo::exists(ours));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("CSV of machines") << QStringList{"ledger", "--csv"} << "--csv lists downloads only";
        QTest::newRow("a time that is none")
            << QStringList{"ledger", "downloads", "--since", "yesterday"} << "--since takes a day";
        QTest::newRow("merge without a file") << QStringList{"ledger", "merge"} << "merge takes the ledger";
        QTest::newRow("a slip in the word") << QStringList{"ledger", "downlods"} << "did you mean downloads?";
        // The name lacks only its last character. The suggestion comes from the machines in the
        // ledger, so this row needs the one makeLedger fills.
        QTest::newRow("a machine not in the ledger")
            << QStringList{"ledger", "downloads", "--machine", "入口 3号"} << "did you mean 入口 3号机?";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("ledger.sqlite");
        // With a good ledger in place, status 2 can only come from the arguments; a missing or
        // refused ledger ends with 3.
        makeLedger(path);
        const CtlResult r = runCtl(arguments + QStringList{"--ledger", path});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // Without --ledger: ledger.sqlite in the per-user folder the window keeps its files in.
    void defaultLedgerIsInThePerUserFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("the per-user folder is moved with XDG_DATA_HOME: left to the POSIX build");
#endif
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Moves the per-user folder into the temporary one, so the test neither reads nor touches
        // the ledger of whoever runs it.
        environment.insert("XDG_DATA_HOME", home.path());
        const CtlResult none = runCtl({"ledger"}, 30000, environment);
        QCOMPARE(none.exitCode, 3);
        QVERIFY2(none.err.contains("there is no ledger here yet"), qPrintable(none.err));
        QVERIFY(QDir(home.path()).mkpath("LampDrawConfig"));
        // The same command line without --ledger that just failed must now find this file, by
        // folder and file name alone.
        makeLedger(home.filePath("LampDrawConfig/ledger.sqlite"));
        const CtlResult r = runCtl({"ledger", "uploads", "--json"}, 30000, environment);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(r.outBytes).array().size(), 1);
    }
};

// Runs the slots under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(CtlLedgerTest)
#include "CtlLedgerTest.moc"
