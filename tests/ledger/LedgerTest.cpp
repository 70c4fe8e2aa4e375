// The ledger against real SQLite files in a temporary folder, read back by the
// ledger and by Debian's sqlite3 client (Qt SQL's own SQLite where there is none).
#include <utility>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>

#include "LedgerFixtures.h"
#include "ledger/DownloadRange.h"
#include "ledger/DownloadTimeline.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerKeeper.h"

// The data tables hand their values over inside QVariants, so a type used as a column, or as the
// element of a list in one, has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(ld::LedgerStatus)
Q_DECLARE_METATYPE(ld::Connection)
Q_DECLARE_METATYPE(std::optional<QDate>)

using namespace ld;
using namespace ld::test;

namespace {

// The statements through a raw SQLite connection of Qt SQL, for a system
// without the sqlite3 client (Windows): another reader than the ledger still.
QString throughQtSql(const QString &path, const QString &sql)
{
    // Qt SQL keeps connections in one registry for the whole process, by name, and adding a name
    // again replaces the older connection. Counting up gives each call its own name.
    static int serial = 0;
    const QString name = QStringLiteral("ledger-test-reader-%1").arg(++serial);
    QStringList rows;
    {
        // The block ends the life of the handle and the queries before removeDatabase() below,
        // which must not be called while one of them still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("open failed: ") + db.lastError().text();
        // SQLite's driver runs one statement per exec(), so the text is cut at the semicolons. A
        // semicolon inside a quoted value would be cut as well, so statements passed here must not
        // hold one.
        for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(statement))
                return QStringLiteral("failed: ") + q.lastError().text();
            // A statement that gives no rows, such as an INSERT, adds nothing to the result. A
            // NULL turns into an empty field, as the sqlite3 client prints it by default.
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.record().count(); ++i)
                    fields << q.value(i).toString();
                rows << fields.join(u'|');
            }
        }
    }
    // Takes the name out of the registry again, which also closes the connection, so that no
    // handle on the file stays open between two reads.
    QSqlDatabase::removeDatabase(name);
    return rows.join(u'\n');
}

// What sqlite3 prints for the statements, one row a line, fields split by '|'.
QString sqlite3(const QString &path, const QString &sql)
{
    // Looked up on each call. Both readers give the same form, rows by line and fields by '|', so
    // the expected texts in the tests hold for either.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        return throughQtSql(path, sql);
    QProcess p;
    // Path and statements go as separate arguments with no shell between, so spaces, quotes and
    // semicolons in the SQL need no escaping.
    p.start(QStringLiteral("sqlite3"), {path, sql});
    // Also false when the program could not be started or ran past 20 seconds. The failure comes
    // back as text, so the comparison in the calling test fails and prints the reason.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Gives an empty array for a file that cannot be opened, so such a file looks the same as an empty
// one to the caller.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program's connection to a ledger file, which can hold the file's
// write lock; gone with it.
class OtherWriter {
public:
    // The local handle goes away with the constructor, but the connection stays in Qt's registry
    // under Name, where the other methods fetch it. As the name is fixed, there can be just one
    // OtherWriter at a time.
    explicit OtherWriter(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~OtherWriter()
    {
        // The order matters: first the open transaction is rolled back, then the connection is
        // closed, then its name removed. The handle fetched for close() is a temporary and is gone
        // by the time removeDatabase() runs.
        release();
        QSqlDatabase::database(Name, false).close();
        QSqlDatabase::removeDatabase(Name);
    }
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Returns false if the file did not open or the lock was not to be had, and then there
    // is nothing to release.
    bool hold()
    {
        m_holding = m_open && QSqlQuery(QSqlDatabase::database(Name, false)).exec(QStringLiteral("BEGIN IMMEDIATE"));
        return m_holding;
    }
    // The flag is cleared before the rollback is tried, so a second call does nothing and returns
    // true. Tests may thus release early and leave the destructor to call it again. Since nothing
    // was written in the transaction, the rollback changes no data.
    bool release()
    {
        return !std::exchange(m_holding, false)
            || QSqlQuery(QSqlDatabase::database(Name, false)).exec(QStringLiteral("ROLLBACK"));
    }

private:
    static inline const QString Name = QStringLiteral("other");
    bool m_open = false;
    bool m_holding = false;
};

// Port name and adapter serial number. With a serial number that is the identity stored for the
// machine, here A9K3; without one, as for Com3, the port name takes its place.
const Connection UsbA{QStringLiteral("ttyUSB0"), QStringLiteral("A9K3")};
const Connection UsbB{QStringLiteral("ttyUSB1"), QStringLiteral("B7Q1")};
const Connection Com3{QStringLiteral("COM3"), {}};

// Points of the chart over time, each as wins, released, complete (1) or not.
using TimelineRows = QList<std::array<qint64, 3>>;

// A download of the lanes given, each as lane, wins, released (the other
// columns fixed), at a local time; complete unless a lane is missing.
StatisticsSnapshot countersAt(const QDateTime &time, const QList<std::array<int, 3>> &lanes, int laneCount)
{
    StatisticsSnapshot s;
    s.time = time;
    s.port = QStringLiteral("ttyUSB0");
    s.model = Model::LD100;
    s.laneCount = laneCount;
    // Set even when lanes are missing, so the missing lanes alone make such a download incomplete.
    s.end = DownloadEnd::AllLanes;
    // Rows keep the order in which the caller gives the lanes; they are not sorted, which lets a
    // test hand over lane 2 before lane 1.
    for (const auto &[lane, wins, released] : lanes) {
        StatisticsRow row;
        // The order of the six values is lane, wins, win interval, set wins, released, release
        // interval, the same as the columns of download_lanes.
        row.values = {lane, wins, 3, 100, released, 2};
        s.rows << row;
    }
    // Each number from 1 to laneCount without a row counts as missing: lane 1 alone with a
    // laneCount of 2 gives missingLanes {2}.
    for (int lane = 1; lane <= laneCount; ++lane)
        if (std::none_of(lanes.begin(), lanes.end(), [lane](const auto &l) { return l[0] == lane; }))
            s.missingLanes << lane;
    return s;
}

} // namespace

// Each test makes its own temporary folder and ledger file, so none depends on what another left
// behind. A slot ending in _data fills the table for the slot it is named after, which then runs
// once per row. Where it matters that data reached the file, the writing Ledger is dropped first,
// or the file is read through sqlite3() instead of the ledger that wrote it.
class LedgerTest : public QObject {
    Q_OBJECT
private slots:
    void downloadIsReadBackAfterARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        StatisticsSnapshot s = downloadAt(shanghai(QStringLiteral("2026-03-01T14:05:09+08:00")), 3);
        s.laneCount = 4; // lane 4 never came: incomplete, and says so
        s.missingLanes = {4};
        {
            // Lives in a block of its own, so it is closed before the file is opened again and
            // what is read below can only come from the file.
            Ledger ledger;
            QCOMPARE(ledger.open(path), LedgerStatus::Open);
            QVERIFY(ledger.recordDownload(UsbA, QStringLiteral("入口 3号机"), s));
        }
        Ledger again;
        QCOMPARE(again.open(path), LedgerStatus::Open);
        const QList<LedgerDownload> read = again.downloads();
        QCOMPARE(read.size(), 1);
        const LedgerDownload &d = read.constFirst();
        QCOMPARE(d.machine, QStringLiteral("入口 3号机"));
        // 14:05:09 at +08:00 is 06:05:09 UTC. The instant and the offset are checked one by one,
        // because two QDateTimes compare equal when they name the same instant, whatever their
        // offsets.
        QCOMPARE(d.time.toMSecsSinceEpoch(), QDateTime(QDate(2026, 3, 1), QTime(6, 5, 9), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(d.time.offsetFromUtc(), 8 * 3600);
        QCOMPARE(d.port, QStringLiteral("ttyUSB0"));
        QCOMPARE(d.serialNumber, QStringLiteral("A9K3"));
        QCOMPARE(d.model, QStringLiteral("LD-100"));
        QVERIFY(!d.complete);
        QCOMPARE(d.problems, s.problems());
        QCOMPARE(d.rows.size(), 3);
        // Index 1 is lane 2. With seed 0 the fixture gives it 0 + 2 * 10 = 20 wins and 0 + 2 = 2
        // released.
        QCOMPARE(d.rows.at(1).values, (std::array<qint64, 6>{2, 20, 3, 7, 2, 2}));

        // The same file as another program sees it.
        QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA journal_mode; PRAGMA user_version; PRAGMA integrity_check;")),
                 QStringLiteral("wal\n1\nok"));
        // The time is stored as text with the offset it was taken at, not turned into UTC, and the
        // incomplete download has 0 in its complete column.
        QCOMPARE(sqlite3(path,
                         QStringLiteral("SELECT m.name, m.identity, d.taken_at, d.port, d.model, d.complete"
                                        " FROM downloads d JOIN machines m ON m.id = d.machine_id")),
                 QStringLiteral("入口 3号机|A9K3|2026-03-01T14:05:09+08:00|ttyUSB0|LD-100|0"));
        // Three rows, not four: lane 4 did not come, and it is left out instead of being stored as
        // zeros.
        QCOMPARE(sqlite3(path,
                         QStringLiteral("SELECT lane, wins, win_interval, set_wins, released, release_interval"
                                        " FROM download_lanes ORDER BY lane")),
                 QStringLiteral("1|10|3|7|1|2\n2|20|3|7|2|2\n3|30|3|7|3|2"));
    }

    // The document holds the bytes C4 E3, which are not valid UTF-8, and the frame holds a zero
    // byte. Both must be stored as raw bytes: a trip through QString would change the first, and a
    // zero-terminated string would cut the second after AA.
    void uploadKeepsDocumentAndFrameBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        UploadEntry sent{shanghai(QStringLiteral("2026-03-02T09:00:00+08:00")),
                         QStringLiteral("LD-12"),
                         QStringLiteral("Refused"),
                         {},
                         QByteArray("[Main]\r\nLamp=\xC4\xE3\r\n"),
                         QByteArray::fromHex("aa00ff10")};
        {
            Ledger ledger;
            QCOMPARE(ledger.open(path), LedgerStatus::Open);
            QVERIFY(ledger.recordUpload(Com3, {}, sent));
        }
        // hex() makes the blobs printable, so the comparison does not depend on how a client
        // writes raw bytes to its output.
        QCOMPARE(sqlite3(path,
                         QStringLiteral("SELECT m.name, u.taken_at, u.model, u.outcome, hex(u.document),"
                                        " hex(u.frame) FROM uploads u JOIN machines m ON m.id = u.machine_id")),
                 QStringLiteral("COM3|2026-03-02T09:00:00+08:00|LD-12|Refused|"
                                "5B4D61696E5D0D0A4C616D703DC4E30D0A|AA00FF10"));
        Ledger again;
        QCOMPARE(again.open(path), LedgerStatus::Open);
        const QList<LedgerUpload> read = again.uploads();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.constFirst().entry.document, sent.document);
        QCOMPARE(read.constFirst().entry.frame, sent.frame);
        QCOMPARE(read.constFirst().machine, QStringLiteral("COM3"));
        const QList<LedgerMachine> machines = again.machines();
        QCOMPARE(machines.size(), 1);
        // The machine list carries the outcome and time of the last upload, so both can be shown
        // without reading the uploads themselves.
        QCOMPARE(machines.constFirst().lastUploadEnd, QStringLiteral("Refused"));
        QCOMPARE(machines.constFirst().lastUpload->toMSecsSinceEpoch(), sent.time.toMSecsSinceEpoch());
    }

    // Which machine a record lands on, by the connection and the name given.
    void machineOfARecord_data()
    {
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("machines"); // of each record, in order

        QTest::newRow("a new connection takes the port's name")
            << QList<Connection>{UsbA, Com3} << QStringList{{}, {}} << QStringList{"ttyUSB0", "COM3"};
        // The second record comes in on ttyUSB5, but its serial number A9K3 is already tied to the
        // machine first seen on ttyUSB0, whose name stays as it was.
        QTest::newRow("an adapter is known by its serial number on any port")
            << QList<Connection>{UsbA, Connection{QStringLiteral("ttyUSB5"), QStringLiteral("A9K3")}}
            << QStringList{{}, {}} << QStringList{"ttyUSB0", "ttyUSB0"};
        QTest::newRow("a named machine keeps its name for the connection")
            << QList<Connection>{UsbA, UsbA} << QStringList{"入口 3号机", {}}
            << QStringList{"入口 3号机", "入口 3号机"};
        // COM3 has no serial number, so the port itself is tied to a machine. The name B in the
        // second record moves that tie, and the third record, with no name, follows it. The first
        // record stays with A.
        QTest::newRow("a port named for another machine now stands for it")
            << QList<Connection>{Com3, Com3, Com3} << QStringList{"A", "B", {}} << QStringList{"A", "B", "B"};
        // Two adapters with different serial numbers appear on ttyUSB1 in turn. They are two
        // machines, and as names must differ the second one gets a number after the port name.
        QTest::newRow("a port name taken by a machine is not taken twice")
            << QList<Connection>{Connection{QStringLiteral("ttyUSB1"), QStringLiteral("X1")}, UsbB}
            << QStringList{{}, {}} << QStringList{"ttyUSB1", "ttyUSB1 (2)"};
    }

    void machineOfARecord()
    {
        QFETCH(QList<Connection>, connections);
        QFETCH(QStringList, names);
        QFETCH(QStringList, machines);
        QTemporaryDir dir;
        Ledger ledger;
        QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.sqlite"))), LedgerStatus::Open);
        const QDateTime start = shanghai(QStringLiteral("2026-03-01T10:00:00+08:00"));
        // One second between records keeps them in the order of the table when they are listed by
        // time, so the names found can be compared one to one.
        for (qsizetype i = 0; i < connections.size(); ++i)
            QVERIFY(ledger.recordDownload(connections.at(i), names.at(i), downloadAt(start.addSecs(i), 1)));
        QStringList found;
        for (const LedgerDownload &d : ledger.downloads())
            found << d.machine;
        QCOMPARE(found, machines);
    }

    void filterTakesMachineAndBothBounds_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QList<int>>("days"); // of March, of the downloads listed

        // Empty texts stand for a part of the filter that is not set. Day 1 appears twice because
        // both machines have a download on it.
        QTest::newRow("everything") << QString() << QString() << QString() << QList<int>{1, 1, 2, 3};
        QTest::newRow("one machine") << "B" << QString() << QString() << QList<int>{1};
        // Both bounds are the exact times of downloads, so a strict comparison at either end would
        // lose day 2 or day 3.
        QTest::newRow("bounds are inclusive") << QString() << "2026-03-02T10:00:00+08:00"
                                              << "2026-03-03T10:00:00+08:00" << QList<int>{2, 3};
        // One second after the download of day 2, which therefore drops out and leaves day 3.
        QTest::newRow("since excludes what was before") << "A"
                                                        << "2026-03-02T10:00:01+08:00" << QString() << QList<int>{3};
    }

    void filterTakesMachineAndBothBounds()
    {
        QFETCH(QString, machine);
        QFETCH(QString, since);
        QFETCH(QString, until);
        QFETCH(QList<int>, days);
        QTemporaryDir dir;
        Ledger ledger;
        QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.sqlite"))), LedgerStatus::Open);
        for (int day : {1, 2, 3})
            QVERIFY(
                ledger.recordDownload(UsbA, QStringLiteral("A"),
                                      downloadAt(shanghai(QStringLiteral("2026-03-0%1T10:00:00+08:00").arg(day)), 2)));
        // Recorded last, though its time lies between the downloads of days 1 and 2. The expected
        // days 1, 1, 2, 3 therefore also show that the list goes by time and not by the order of
        // recording.
        QVERIFY(ledger.recordDownload(UsbB, QStringLiteral("B"),
                                      downloadAt(shanghai(QStringLiteral("2026-03-01T11:00:00+08:00")), 2)));
        LedgerFilter filter;
        filter.machine = machine;
        // The bound is left untouched for an empty text: setting it to an invalid QDateTime would
        // not be the same as having no bound.
        if (!since.isEmpty())
            filter.since = QDateTime::fromString(since, Qt::ISODate);
        if (!until.isEmpty())
            filter.until = QDateTime::fromString(until, Qt::ISODate);
        QList<int> found;
        for (const LedgerDownload &d : ledger.downloads(filter)) {
            // The day is read in the offset the download was recorded with, +08:00, so the result
            // does not depend on the time zone of the PC running the test.
            found << d.time.date().day();
            // A filtered list must still bring the lanes along, two for each download.
            QCOMPARE(d.rows.size(), 2);
        }
        QCOMPARE(found, days);
    }

    // Whole days in local time: a download in the last second of a day
    // belongs to it, one at the next midnight to the next day.
    void dayRangeEndsAtMidnight_data()
    {
        QTest::addColumn<std::optional<QDate>>("first");
        QTest::addColumn<std::optional<QDate>>("last");
        QTest::addColumn<QStringList>("times"); // of the downloads listed
        // The two times around midnight are one second apart and must fall on different sides.
        // Together with the first and last second of the two days they cover both ends of each
        // range.
        const QDate march1(2026, 3, 1), march2(2026, 3, 2);
        const QString lastSecond = QStringLiteral("03-01 23:59:59");
        const QString midnight = QStringLiteral("03-02 00:00:00");
        const QString early = QStringLiteral("03-01 00:00:00");
        const QString late = QStringLiteral("03-02 23:59:59");
        QTest::newRow("everything") << std::optional<QDate>() << std::optional<QDate>()
                                    << QStringList{early, lastSecond, midnight, late};
        QTest::newRow("the first day alone")
            << std::optional(march1) << std::optional(march1) << QStringList{early, lastSecond};
        QTest::newRow("the second day alone")
            << std::optional(march2) << std::optional(march2) << QStringList{midnight, late};
        // An empty optional leaves that end open, so just the last day limits this range, and it
        // still includes its own last second.
        QTest::newRow("up to the first day")
            << std::optional<QDate>() << std::optional(march1) << QStringList{early, lastSecond};
        QTest::newRow("from the second day")
            << std::optional(march2) << std::optional<QDate>() << QStringList{midnight, late};
        QTest::newRow("a day with none") << std::optional(march2.addDays(1)) << std::optional(march2.addDays(1))
                                         << QStringList{};
    }
    void dayRangeEndsAtMidnight()
    {
        QFETCH(std::optional<QDate>, first);
        QFETCH(std::optional<QDate>, last);
        QFETCH(QStringList, times);
        QTemporaryDir dir;
        Ledger ledger;
        QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.sqlite"))), LedgerStatus::Open);
        // Made in the local time zone, unlike the fixed +08:00 of the other tests, because the
        // days of the range are local days. The test then holds in whatever zone it runs.
        for (const auto &[day, time] : {std::pair{1, QTime(0, 0)}, std::pair{1, QTime(23, 59, 59)},
                                        std::pair{2, QTime(0, 0)}, std::pair{2, QTime(23, 59, 59)}})
            QVERIFY(
                ledger.recordDownload(UsbA, QStringLiteral("A"), downloadAt(QDateTime(QDate(2026, 3, day), time), 2)));
        // Another machine's download inside every range stays out.
        QVERIFY(ledger.recordDownload(UsbB, QStringLiteral("B"),
                                      downloadAt(QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 2)));
        QStringList found;
        for (const LedgerDownload &d : ledger.downloads(dayRangeFilter(QStringLiteral("A"), first, last)))
            found << d.time.toLocalTime().toString(QStringLiteral("MM-dd HH:mm:ss"));
        QCOMPARE(found, times);
    }

    // The chart over time: one lane's wins and prizes released at each
    // download, or their totals; a download without the lane gives no point,
    // and an incomplete one is marked.
    void timelineFollowsALaneOrTheTotals_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<TimelineRows>("points"); // wins, released, complete
        QTest::newRow("lane 1") << 1 << TimelineRows{{10, 4, 1}, {13, 5, 0}, {20, 9, 1}};
        // The second download has no lane 2 and is skipped, not drawn as a zero. The two points
        // left come from downloads with both lanes, so both are marked complete.
        QTest::newRow("lane 2, missing from the second") << 2 << TimelineRows{{5, 0, 1}, {6, 1, 1}};
        // Sums over the lanes present: 10 + 5 = 15 wins, then 13 from lane 1 alone, then 6 + 20 =
        // 26. The second total is lower than the first only because lane 2 is missing, which is
        // why the mark for an incomplete download matters here.
        QTest::newRow("totals") << int(TimelineTotals) << TimelineRows{{15, 4, 1}, {13, 5, 0}, {26, 10, 1}};
        QTest::newRow("a lane none holds") << 3 << TimelineRows{};
    }
    void timelineFollowsALaneOrTheTotals()
    {
        QFETCH(int, lane);
        QFETCH(TimelineRows, points);
        QTemporaryDir dir;
        Ledger ledger;
        QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.sqlite"))), LedgerStatus::Open);
        const QList<QDateTime> times{shanghai(QStringLiteral("2026-03-01T10:00:00+08:00")),
                                     shanghai(QStringLiteral("2026-03-08T10:00:00+08:00")),
                                     shanghai(QStringLiteral("2026-03-15T10:00:00+08:00"))};
        QVERIFY(ledger.recordDownload(UsbA, QStringLiteral("A"), countersAt(times[0], {{1, 10, 4}, {2, 5, 0}}, 2)));
        QVERIFY(ledger.recordDownload(UsbA, QStringLiteral("A"), countersAt(times[1], {{1, 13, 5}}, 2)));
        // Lane 2 is given before lane 1, so the lookup has to go by the lane number and not by the
        // position of the row.
        QVERIFY(ledger.recordDownload(UsbA, QStringLiteral("A"), countersAt(times[2], {{2, 6, 1}, {1, 20, 9}}, 2)));
        const QList<LedgerDownload> downloads = ledger.downloads(dayRangeFilter(QStringLiteral("A"), {}, {}));
        // Each lane found in some download is listed once and in rising order, also when a
        // download lacks it.
        QCOMPARE(timelineLanes(downloads), (QList<int>{1, 2}));
        TimelineRows found;
        QList<QDateTime> at;
        for (const TimelinePoint &p : downloadTimeline(downloads, lane)) {
            // The flag goes in as 1 or 0, so a point fits an array of three numbers and whole
            // lists can be compared at once.
            found.append({p.wins, p.released, p.complete ? 1 : 0});
            at << p.time;
        }
        QCOMPARE(found, points);
        // Lane 2 has points at the first and third time only, which shows that a skipped download
        // does not shift the time of the next one. Lane 3 has no points, so there are no times to
        // compare.
        if (lane == 2)
            QCOMPARE(at, (QList<QDateTime>{times[0], times[2]}));
        else if (!points.isEmpty())
            QCOMPARE(at, times);
    }

    // "导出CSV" of a range: the statistics CSV's columns, a row per lane per
    // download in the range, each time as it was taken and marked as recorded.
    void rangeCsvListsEveryDownloadOfTheRange()
    {
        QTemporaryDir dir;
        Ledger ledger;
        QCOMPARE(ledger.open(dir.filePath(QStringLiteral("l.sqlite"))), LedgerStatus::Open);
        QVERIFY(ledger.recordDownload(
            UsbA, QStringLiteral("A"),
            countersAt(shanghai(QStringLiteral("2026-03-01T09:00:00+08:00")), {{1, 10, 4}, {2, 5, 0}}, 2)));
        QVERIFY(
            ledger.recordDownload(UsbA, QStringLiteral("A"),
                                  countersAt(shanghai(QStringLiteral("2026-03-02T09:30:00+08:00")), {{1, 13, 5}}, 2)));
        // Inside the range by time but from another machine, so it must not show up in the file.
        QVERIFY(
            ledger.recordDownload(UsbB, QStringLiteral("B"),
                                  countersAt(shanghai(QStringLiteral("2026-03-02T10:00:00+08:00")), {{1, 1, 1}}, 1)));
        // The right machine but ten days past the upper bound, so it must not show up either.
        QVERIFY(
            ledger.recordDownload(UsbA, QStringLiteral("A"),
                                  countersAt(shanghai(QStringLiteral("2026-03-20T09:00:00+08:00")), {{1, 30, 9}}, 1)));
        LedgerFilter range;
        range.machine = QStringLiteral("A");
        range.until = shanghai(QStringLiteral("2026-03-10T00:00:00+08:00"));
        // The text starts with the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding. The second download gives one line, as its lane 2 has no row; the last
        // column marks that line as incomplete.
        const QByteArray expected = "\xEF\xBB\xBF"
                                    "时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态\n"
                                    "2026-03-01T09:00:00+08:00,ttyUSB0,1,10,3,100,4,2,完整\n"
                                    "2026-03-01T09:00:00+08:00,ttyUSB0,2,5,3,100,0,2,完整\n"
                                    "2026-03-02T09:30:00+08:00,ttyUSB0,1,13,3,100,5,2,不完整\n";
        QCOMPARE(downloadsCsvFile(ledger.downloads(range)), expected);
    }

    void mergeKeepsEachRecordOnce()
    {
        QTemporaryDir dir;
        const QString here = dir.filePath(QStringLiteral("office.sqlite"));
        const QString there = dir.filePath(QStringLiteral("venue.sqlite"));
        // The seeds 1 and 2 give the two downloads different counters as well as different times.
        const StatisticsSnapshot shared = downloadAt(shanghai(QStringLiteral("2026-03-01T10:00:00+08:00")), 5, 1);
        const StatisticsSnapshot onlyThere = downloadAt(shanghai(QStringLiteral("2026-03-02T10:00:00+08:00")), 5, 2);
        const UploadEntry upload{shanghai(QStringLiteral("2026-03-02T11:00:00+08:00")),
                                 QStringLiteral("LD-100"),
                                 QStringLiteral("Sent"),
                                 {},
                                 QByteArray("[Main]\r\n"),
                                 QByteArray::fromHex("aa01")};
        Ledger office;
        QCOMPARE(office.open(here), LedgerStatus::Open);
        QVERIFY(office.recordDownload(UsbA, QStringLiteral("入口 3号机"), shared));
        {
            Ledger venue;
            QCOMPARE(venue.open(there), LedgerStatus::Open);
            // The venue's PC knows the same adapter under another name, and a machine the office never saw.
            QVERIFY(venue.recordDownload(UsbA, QStringLiteral("门口"), shared));
            // The same snapshot is recorded for two machines, here and for UsbB below. The merge
            // must keep both: equal time and counters make a duplicate only on the same machine.
            QVERIFY(venue.recordDownload(UsbA, {}, onlyThere));
            QVERIFY(venue.recordUpload(UsbA, {}, upload));
            QVERIFY(venue.recordDownload(UsbB, QStringLiteral("二楼"), onlyThere));
        }
        // Taken once the writing ledger is closed, as the state that merging from the file must
        // not change.
        const QByteArray venueBytes = bytesOf(there);
        Ledger venue;
        QCOMPARE(venue.openForReading(there), LedgerStatus::Open);
        const auto first = office.merge(venue);
        QVERIFY(first);
        // The venue holds four records: three downloads and an upload. The office already has the
        // shared download, so one is present and three are added. The second merge finds all four
        // present, so merging again does no harm.
        QCOMPARE(first->added, 3);
        QCOMPARE(first->present, 1);
        const auto second = office.merge(venue);
        QVERIFY(second);
        QCOMPARE(second->added, 0);
        QCOMPARE(second->present, 4);
        venue.close();
        QCOMPARE(bytesOf(there), venueBytes);

        QStringList found;
        for (const LedgerDownload &d : office.downloads())
            found << d.machine + u' ' + d.time.toString(QStringLiteral("MM-dd")) + u' '
                    + QString::number(d.rows.size());
        // For the adapter both PCs know, the office's own name wins over 门口. The machine new to
        // the office comes with the name the venue gave it.
        QCOMPARE(found, (QStringList{"入口 3号机 03-01 5", "入口 3号机 03-02 5", "二楼 03-02 5"}));
        QCOMPARE(office.uploads().size(), 1);
        QCOMPARE(office.uploads().constFirst().machine, QStringLiteral("入口 3号机"));
        // Three downloads of five lanes make 15 rows; more would mean that the second merge had
        // added lanes again.
        QCOMPARE(sqlite3(here, QStringLiteral("SELECT count(*) FROM download_lanes; PRAGMA integrity_check;")),
                 QStringLiteral("15\nok"));
    }

    // A file that is not this tool's ledger is refused, named by what it is,
    // and left exactly as it was.
    void refusedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("make"); // sqlite3 statements; empty for the text file
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LedgerStatus>("status");

        QTest::newRow("a text file") << QString() << QByteArray("time,port\n2026-03-01,COM3\n")
                                     << LedgerStatus::NotSqlite;
        // The length 16 is given because the header ends in a zero byte, at which the constructor
        // would otherwise stop. With 4080 bytes after it the file is 4096 bytes long. It starts as
        // a database should, so looking at the header alone is not enough to refuse it.
        QTest::newRow("SQLite's header and then garbage")
            << QString() << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a') << LedgerStatus::NotSqlite;
        QTest::newRow("another program's database")
            << "CREATE TABLE customers (name TEXT); INSERT INTO customers VALUES ('x');" << QByteArray()
            << LedgerStatus::NotALedger;
        // There are no tables to judge by, so the application id has to be enough to tell that the
        // file belongs to another program.
        QTest::newRow("another program's empty database with its own id")
            << "PRAGMA application_id = 1234; PRAGMA user_version = 3;" << QByteArray() << LedgerStatus::NotALedger;
        // LEDGER; is not SQL but a mark for the test below: it makes a real ledger first and then
        // runs what follows the mark on it.
        QTest::newRow("a ledger with a table of its own")
            << "LEDGER;CREATE TABLE notes (t TEXT);" << QByteArray() << LedgerStatus::NotALedger;
        // The current layout has user_version 1, as the first test reads it back, so 2 is the
        // smallest number that counts as newer.
        QTest::newRow("a ledger of a newer version")
            << "LEDGER;PRAGMA user_version = 2;" << QByteArray() << LedgerStatus::NewerVersion;
        QTest::newRow("a damaged ledger") << "LEDGER;DAMAGE" << QByteArray() << LedgerStatus::Damaged;
    }

    // Builds the file in one of three ways: by damaging a ledger, by running SQL, or by writing
    // raw bytes. It then tries to open it, to record into it and to read from it, and compares the
    // file's bytes with those from before.
    void refusedFileIsLeftAsItWas()
    {
        QFETCH(QString, make);
        QFETCH(QByteArray, bytes);
        QFETCH(LedgerStatus, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        QString sql = make;
        if (sql.startsWith(QLatin1String("LEDGER;"))) {
            // Cuts off the seven characters of the mark; the rest is SQL or the word DAMAGE.
            sql = sql.mid(7);
            Ledger ledger;
            QCOMPARE(ledger.open(path), LedgerStatus::Open);
            // Nine downloads of 100 lanes make the file large enough for the pages damaged below
            // to exist, which the size check there confirms.
            for (int day = 1; day <= 9; ++day)
                QVERIFY(ledger.recordDownload(
                    UsbA, {}, downloadAt(shanghai(QStringLiteral("2026-03-0%1T10:00:00+08:00").arg(day)), 100)));
        }
        if (sql == QLatin1String("DAMAGE")) {
            // Page 3 onwards overwritten with a pattern: b-tree pages no reader can follow.
            QFile f(path);
            // ReadWrite, since opening a QFile with WriteOnly alone would empty it first.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 6 * 4096);
            // SQLite counts pages from 1, so page 3 starts at 2 * 4096 = 8192. Three pages are
            // overwritten, 3 to 5, and since the file has more than six the length stays the same
            // and the header page is intact.
            f.seek(2 * 4096);
            f.write(QByteArray(3 * 4096, '\x5a'));
        } else if (!sql.isEmpty()) {
            QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA journal_mode = DELETE;") + sql), QStringLiteral("delete"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QByteArray before = bytesOf(path);
        // The names already there, so that files which opening the ledger adds can be told from
        // those of the setup.
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

        Ledger ledger;
        QCOMPARE(ledger.open(path), status);
        QVERIFY(!ledger.isOpen());
        // A refused ledger still accepts a record into memory and returns false. The file must not
        // change at the close either, although a record is waiting then.
        QVERIFY(!ledger.recordDownload(UsbA, {}, downloadAt(QDateTime::currentDateTime(), 2)));
        QCOMPARE(ledger.pendingCount(), 1);
        ledger.close();
        QCOMPARE(bytesOf(path), before);
        // Looking into a ledger kept in WAL mode makes SQLite's shared-memory
        // index beside it; nothing more, and no log of changes.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files)) {
            if (filesBefore.contains(name) || name == QLatin1String("ledger.sqlite-shm"))
                continue;
            // A log beside the file is allowed only if it is empty, as content in it would be a
            // change to the ledger not yet moved into the main file.
            QCOMPARE(name, QStringLiteral("ledger.sqlite-wal"));
            QCOMPARE(QFileInfo(dir.filePath(name)).size(), 0);
        }
        Ledger reader;
        // Opening for reading has to come to the same verdict as opening for writing, damage
        // included.
        QCOMPARE(reader.openForReading(path), status);
        // The window's quick look refuses all but damage deep in the file alike.
        if (status != LedgerStatus::Damaged) {
            Ledger window;
            QCOMPARE(window.open(path, LedgerCheck::Structure), status);
            window.close();
            QCOMPARE(bytesOf(path), before);
        }
    }

    // A record that cannot be written waits in memory and goes in with the next one.
    void recordWaitsWhileAnotherProgramWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        Ledger ledger;
        QCOMPARE(ledger.open(path), LedgerStatus::Open);
        {
            OtherWriter other(path);
            // The lock is taken after the ledger has opened, so it is the write that fails and not
            // the opening.
            QVERIFY(other.hold());
            const auto first = downloadAt(shanghai(QStringLiteral("2026-03-01T10:00:00+08:00")), 2);
            QVERIFY(!ledger.recordDownload(UsbA, {}, first)); // after the busy time-out
            QCOMPARE(ledger.pendingCount(), 1);
            // The caller can show a reason for the failed write while the record waits.
            QVERIFY(!ledger.errorString().isEmpty());
            QVERIFY(other.release());
        }
        // Writes the waiting record as well as its own: the count falls to 0 and both times are in
        // the file, with nothing else done to retry.
        QVERIFY(ledger.recordDownload(UsbA, {}, downloadAt(shanghai(QStringLiteral("2026-03-02T10:00:00+08:00")), 2)));
        QCOMPARE(ledger.pendingCount(), 0);
        QCOMPARE(sqlite3(path, QStringLiteral("SELECT taken_at FROM downloads ORDER BY taken_ms")),
                 QStringLiteral("2026-03-01T10:00:00+08:00\n2026-03-02T10:00:00+08:00"));
    }

    // The window's keeper: records still waiting in memory when it closes
    // (another program held the file) get a last try then, not lost with it;
    // still held then, they are kept in a file beside the ledger, which the
    // ledger's next open takes in and removes.
    void recordsWaitingAtClose_data()
    {
        QTest::addColumn<bool>("heldThroughClose");
        QTest::newRow("released before the close") << false;
        QTest::newRow("held through the close") << true;
    }
    void recordsWaitingAtClose()
    {
        QFETCH(bool, heldThroughClose);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        {
            // The ledger is created first, so the other program opens a finished file and its lock
            // stands in the way of the keeper's write, not of creating the tables.
            Ledger made;
            QCOMPARE(made.open(path), LedgerStatus::Open);
        }
        // Lists the folder anew at each call, so the same lambda can be used before and after the
        // file is taken in.
        const auto asideFiles
            = [&dir] { return QDir(dir.path()).entryList({QStringLiteral("ledger.aside-*.sqlite")}, QDir::Files); };
        {
            // Declared outside the keeper's block, so the lock can outlast the keeper. In the held
            // case the keeper closes at the end of the inner block while the write lock is still
            // taken.
            OtherWriter other(path);
            {
                LedgerKeeper keeper;
                int pending = -1;
                keeper.recorded = [&pending](int waiting, const QString &) { pending = waiting; };
                keeper.open(path);
                // The opening has to be finished before the lock is taken on the next line, or it
                // could run into the lock itself.
                keeper.finish();
                QVERIFY(other.hold());
                keeper.recordDownload(UsbA, downloadAt(shanghai(QStringLiteral("2026-03-01T10:00:00+08:00")), 2));
                // The result arrives later through the callback, so the test waits for it. As
                // pending starts at -1, neither a missing report nor a successful write can pass
                // for one waiting record.
                QTRY_COMPARE_WITH_TIMEOUT(pending, 1, Ledger::BusyTimeoutMs * 3); // after the busy time-out
                if (!heldThroughClose)
                    QVERIFY(other.release());
            }
            // In the released case this does nothing and returns true; in the held case it lets go
            // only now, after the keeper is gone.
            QVERIFY(other.release());
        }
        // With the lock gone before the close, the last try writes the record into the ledger
        // itself, and no file beside it is needed.
        if (!heldThroughClose) {
            QCOMPARE(sqlite3(path, QStringLiteral("SELECT taken_at FROM downloads")),
                     QStringLiteral("2026-03-01T10:00:00+08:00"));
            QVERIFY(asideFiles().isEmpty());
            return;
        }
        // The record is in exactly one place: not in the ledger, but in the one file beside it.
        QCOMPARE(sqlite3(path, QStringLiteral("SELECT count(*) FROM downloads")), QStringLiteral("0"));
        QCOMPARE(asideFiles().size(), 1);

        LedgerKeeper next;
        next.open(path);
        next.finish();
        // The record went to the keeper without a name, so after the detour through the second
        // file it still lands on a machine named after its port. One row shows that it was taken
        // in once.
        QCOMPARE(sqlite3(path,
                         QStringLiteral(
                             "SELECT m.name, d.taken_at FROM downloads d JOIN machines m ON m.id = d.machine_id")),
                 QStringLiteral("ttyUSB0|2026-03-01T10:00:00+08:00"));
        QVERIFY(asideFiles().isEmpty());
    }

    // A name given before any record (the window asks for it at the first
    // use): the connection's records go under it, also when the name had to
    // wait in memory for another program's write. No name: the port's.
    void nameGivenAloneTiesTheConnection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        Ledger ledger;
        QCOMPARE(ledger.open(path), LedgerStatus::Open);
        {
            OtherWriter other(path);
            QVERIFY(other.hold());
            QVERIFY(!ledger.nameMachine(UsbA, QStringLiteral("入口 3号机"))); // after the busy time-out
            QCOMPARE(ledger.pendingCount(), 1);
            QVERIFY(other.release());
        }
        // While the name waits in memory the connection is not yet tied to a machine, and asking
        // for one gives nothing.
        QVERIFY(!ledger.machineOf(UsbA));
        // The record brings no name. The waiting name has to be written before it, or the record
        // would go under a new machine called ttyUSB0.
        QVERIFY(ledger.recordDownload(UsbA, {}, downloadAt(shanghai(QStringLiteral("2026-03-02T10:00:00+08:00")), 2)));
        QCOMPARE(ledger.pendingCount(), 0);
        // A single row: the name given earlier and the record share one machine, tied to the
        // adapter's serial number and not to the port.
        QCOMPARE(sqlite3(path, QStringLiteral("SELECT name, identity, by_serial_number FROM machines")),
                 QStringLiteral("入口 3号机|A9K3|1"));
        QCOMPARE(sqlite3(path, QStringLiteral("SELECT m.name FROM downloads d JOIN machines m ON m.id = d.machine_id")),
                 QStringLiteral("入口 3号机"));

        // With neither a name nor a serial number, the port name serves as both name and identity,
        // and by_serial_number is 0.
        QVERIFY(ledger.nameMachine(Com3, {}));
        QCOMPARE(sqlite3(path, QStringLiteral("SELECT name, identity FROM machines WHERE by_serial_number = 0")),
                 QStringLiteral("COM3|COM3"));
    }

    // kill -9 at random moments of a writer's life: the file stays whole and
    // holds every download the writer was told was kept, each with all its lanes.
    void killedWriterLosesNothingReportedKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
        QSet<qint64> kept;
        // The variable sets the number of runs. It reads as 0 when unset or not a number, and the
        // default below then applies.
        int runs = qEnvironmentVariableIntValue("LD_LEDGER_KILLS");
#ifdef Q_OS_WIN
        // A process start under Wine takes longer than the moments this test kills at.
        QSKIP("left to the POSIX build");
#endif
        if (runs <= 0)
            runs = 300;
        // All runs write to the same file, so each writer after the first also has to open what a
        // killed one left behind.
        for (int run = 0; run < runs; ++run) {
            QProcess writer;
            // The start passed on grows by 100,000,000 milliseconds, almost 28 hours, with each
            // run: run 0 gets 1767225600000 and run 2 gets 1767425600000. The wide gap helps to
            // keep the times of different runs apart, since the set tells downloads from one
            // another by time alone.
            writer.start(QStringLiteral(LEDGER_WRITER_PATH),
                         {path, QString::number(1767225600000LL + qint64(run) * 100000000LL)});
            QVERIFY(writer.waitForStarted());
            // Between 10 and 249 ms, so a kill can come while the writer is still opening the file
            // or in the middle of its writing.
            QTest::qSleep(QRandomGenerator::global()->bounded(10, 250));
            // On POSIX systems this sends SIGKILL, which a process cannot catch, so the writer has
            // no chance to finish a transaction or close the file.
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // Each complete line reports one download kept. Output of "kept 5", a line end and
            // "kep" splits into two pieces, and just the first counts.
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            // The last piece has no line end: it was cut, and says nothing.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                QVERIFY2(lines.at(i).startsWith("kept "), lines.at(i).constData());
                // The number after the five characters of "kept " is the download's time in
                // milliseconds.
                kept.insert(lines.at(i).mid(5).toLongLong());
            }
        }
        // The writer got to write at all: else the checks below would pass on nothing.
        QVERIFY2(kept.size() > runs, qPrintable(QString::number(kept.size())));
        QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // Counts the downloads without exactly 100 lanes. A download and its lanes must get into
        // the file together or not at all, so none may be left with a part of them.
        QCOMPARE(sqlite3(path,
                         QStringLiteral("SELECT count(*) FROM downloads d WHERE"
                                        " (SELECT count(*) FROM download_lanes l WHERE l.download_id = d.id)"
                                        " <> 100;")),
                 QStringLiteral("0"));
        Ledger ledger;
        QCOMPARE(ledger.open(path), LedgerStatus::Open);
        QSet<qint64> found;
        for (const LedgerDownload &d : ledger.downloads())
            found.insert(d.time.toMSecsSinceEpoch());
        // Checked in this direction only. The file may hold more than was reported, since a writer
        // can be killed after a download is written and before its line gets out.
        for (qint64 ms : std::as_const(kept))
            QVERIFY2(found.contains(ms), qPrintable(QString::number(ms)));
    }
};

// Makes a QCoreApplication, which Qt SQL needs to load its driver, and no GUI application, so the
// tests run without a display.
QTEST_GUILESS_MAIN(LedgerTest)
#include "LedgerTest.moc"
