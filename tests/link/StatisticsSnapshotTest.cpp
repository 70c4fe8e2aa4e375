// Reading the controller's statistics: awkward answers become rows plus every
// problem named; a download ends on its last lane, or on quiet, or at a bound;
// the CSV rows carry time and port.
#include <QTimeZone>
#include <QTest>

#include "link/StatisticsCsv.h"
#include "link/StatisticsDownload.h"
#include "link/StatisticsSnapshot.h"

using namespace ld;

namespace {

// Follows a statistics answer through its three stages: text read into rows and named problems,
// bytes gathered until the download ends, and a snapshot written as CSV. Most input is built here
// as the controller's text, where lane n gives n, 10n, 3, 100, 2n and 1, so lane 2 reads 2, 20, 3,
// 100, 4, 1 and a mixed-up column shows. A download has no clock of its own: the tests pass the
// time in milliseconds to start, receive and tick, which makes its limits exact and needs no
// waiting. Its bytes then go through the same reading as plain text, so both paths must give the
// same rows.
QString lanes(int from, int to)
{
    QString text;
    for (int lane = from; lane <= to; ++lane)
        text += QStringLiteral("%1\t\t%2\t\t3\t\t100\t %3\t\t1 \r\n").arg(lane).arg(lane * 10).arg(lane * 2);
    return text;
}

// Keeps the order of the rows and any repeats, so a comparison checks these as well as which lanes
// are there.
QList<int> laneNumbers(const StatisticsSnapshot &s)
{
    QList<int> out;
    for (const StatisticsRow &row : s.rows)
        out << row.lane();
    return out;
}

// One entry per unread line, in the order of the lines. The kinds become ints to match the
// QList<int> columns.
QList<int> problemKinds(const StatisticsSnapshot &s)
{
    QList<int> out;
    for (const UnreadLine &line : s.unreadLines)
        out << int(line.problem);
    return out;
}

} // namespace

class StatisticsSnapshotTest : public QObject {
    Q_OBJECT

private slots:
    // One fault can show in two lists, and a row gives both: a cut line for lane 2 is unread, and
    // lane 2 is missing as well. A lane count of 0 means that the number of lanes is not known.
    void awkwardAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("laneCount");
        QTest::addColumn<int>("model"); // -1 unknown
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("unread"); // UnreadLine::Problem of each line not read
        QTest::addColumn<QList<int>>("duplicate");
        QTest::addColumn<QList<int>>("beyond");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<bool>("complete");

        const QList<int> none;
        QTest::newRow("three lanes") << lanes(1, 3) << 3 << 0 << QList<int>{1, 2, 3} << none << none << none << none
                                     << true;
        // The last line has no line end and must still be read, as nothing more will come after
        // it.
        QTest::newRow("blanks and tabs alike, LF and lone CR ends")
            << QStringLiteral("1 5 3 100 2 1\n2\t5\t3\t100\t2\t1\r3  5 3 100\t 2 1") << 3 << 0 << QList<int>{1, 2, 3}
            << none << none << none << none << true;
        // Noise costs the answer its completeness even though no lane is missing: a line that
        // cannot be read may have been a row.
        QTest::newRow("a noise line between the rows")
            << lanes(1, 1) + QStringLiteral("LD-100 V2.1\r\n") + lanes(2, 2) << 2 << 0 << QList<int>{1, 2}
            << QList<int>{UnreadLine::NotANumber} << none << none << none << false;
        QTest::newRow("a cut line") << lanes(1, 1) + QStringLiteral("2\t\t40\t\t3\r\n") << 2 << 0 << QList<int>{1}
                                    << QList<int>{UnreadLine::FieldCount} << none << none << QList<int>{2} << false;
        QTest::newRow("seven numbers") << QStringLiteral("1 5 3 100 2 1 9\r\n") << 1 << 0 << none
                                       << QList<int>{UnreadLine::FieldCount} << none << none << QList<int>{1} << false;
        // The bound is the value and not the number of digits: the leading zeros make the last
        // field 20 digits long, yet it is still 4294967295.
        QTest::newRow("the largest 32-bit count") << QStringLiteral("1 4294967295 0 0 0 00000000004294967295\r\n") << 1
                                                  << 0 << QList<int>{1} << none << none << none << none << true;
        QTest::newRow("one beyond 32 bits")
            << QStringLiteral("1 4294967296 0 0 0 0\r\n") << 1 << 0 << none << QList<int>{UnreadLine::Beyond32Bits}
            << none << none << QList<int>{1} << false;
        // Too large even for a 64-bit conversion, it must still be reported as too large and not
        // as something other than a number.
        QTest::newRow("beyond 64 bits") << QStringLiteral("1 0 0 0 0 99999999999999999999999\r\n") << 1 << 0 << none
                                        << QList<int>{UnreadLine::Beyond32Bits} << none << none << QList<int>{1}
                                        << false;
        QTest::newRow("a negative number")
            << QStringLiteral("1 -5 0 0 0 0\r\n") << 1 << 0 << none << QList<int>{UnreadLine::Negative} << none << none
            << QList<int>{1} << false;
        // The repeat is listed as a duplicate and adds no second row for lane 2.
        QTest::newRow("a lane sent twice: the first counts")
            << lanes(1, 2) + QStringLiteral("2 0 0 0 0 0\r\n") << 2 << 0 << QList<int>{1, 2} << none << QList<int>{2}
            << none << none << false;
        // With the lane count unknown, the highest lane received sets what is expected: lane 3
        // came, so lane 2 is missing. Lanes lost after the highest one cannot be noticed this way.
        QTest::newRow("a lane missing") << lanes(1, 1) + lanes(3, 3) << 0 << 0 << QList<int>{1, 3} << none << none
                                        << none << QList<int>{2} << false;
        // Here the count of 16 is known, so lanes 15 and 16 are missed although nothing in the
        // text points to them.
        QTest::newRow("the last lanes missing") << lanes(1, 14) << 16 << 0 <<
            [] {
                QList<int> l;
                for (int i = 1; i <= 14; ++i)
                    l << i;
                return l;
            }() << none << none << none << QList<int>{15, 16}
                                                << false;
        // Lanes outside the model's range go to a list of their own. They are neither rows nor
        // unread lines, and lane 13 does not make lanes 2 to 12 count as missing.
        QTest::newRow("lane 0 and a lane past the model's twelve")
            << QStringLiteral("0 1 1 1 1 1\r\n") + lanes(1, 1) + QStringLiteral("13 1 1 1 1 1\r\n") << 1 << 1
            << QList<int>{1} << none << none << QList<int>{0, 13} << none << false;
        // Blank lines are no fault in themselves, but an answer without rows is not complete, and
        // the last check of the test then requires a problem that says so.
        QTest::newRow("nothing but blank lines")
            << QStringLiteral("\r\n  \r\n") << 0 << 0 << none << none << none << none << none << false;
    }
    void awkwardAnswers()
    {
        QFETCH(QString, text);
        QFETCH(int, laneCount);
        QFETCH(int, model);
        // An unknown model is passed as an empty optional; the column writes it as -1.
        const StatisticsSnapshot s
            = readStatistics(text, laneCount, model < 0 ? std::nullopt : std::optional<Model>(Model(model)));
        // QTEST compares with the named column of the current row, so these need no QFETCH.
        QTEST(laneNumbers(s), "rows");
        QTEST(problemKinds(s), "unread");
        QTEST(s.duplicateLanes, "duplicate");
        QTEST(s.lanesBeyondModel, "beyond");
        QTEST(s.missingLanes, "missing");
        QTEST(s.complete(), "complete");
        // Every problem is named; a complete answer has none.
        QCOMPARE(s.problems().isEmpty(), s.complete());
    }

    void rowValuesAndUnreadText()
    {
        // The six values differ from each other, so the comparison also shows that each field
        // keeps its place.
        const StatisticsSnapshot s
            = readStatistics(QStringLiteral("7\t\t12\t\t3\t\t100\t 9\t\t2 \r\nOK?\r\n"), 0, Model::LD100);
        QCOMPARE(s.rows.size(), 1);
        QCOMPARE(s.rows.first().values, (std::array<qint64, 6>{7, 12, 3, 100, 9, 2}));
        QCOMPARE(s.unreadLines.first().text, QStringLiteral("OK?"));
        QVERIFY(s.problems().first().contains(QStringLiteral("OK?")));
        // The one lane received is 7 and the count is unknown, so the six lanes below it are
        // missing.
        QCOMPARE(s.missingLanes, (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    // The answer in two pieces, cut at every offset: it ends once the last
    // expected lane's line end has arrived and the line has settled, and
    // reads as if it came whole.
    void downloadEndsOnItsLastLane()
    {
        const QByteArray text = lanes(1, 16).toLatin1();
        const StatisticsSnapshot whole = readStatistics(QString::fromLatin1(text), 16);
        // The cut starts at 1 and stops short of the end, so neither piece is empty.
        for (int cut = 1; cut < text.size(); ++cut) {
            StatisticsDownload d;
            d.start(0, QStringLiteral("COM3"), Model::LD100, 16);
            // The first piece never ends the download, not even when the cut falls inside the last
            // line end and all the digits are there.
            QCOMPARE(d.receive(text.left(cut), 10), std::nullopt);
            QCOMPARE(d.receive(text.mid(cut), 20), std::nullopt);
            // Settling is timed from the last piece, at 20: a millisecond before it is over
            // nothing ends, and at SettleMs exactly the download does. The wait is needed because
            // more text could still follow the last expected lane.
            QCOMPARE(d.tick(20 + StatisticsDownload::SettleMs - 1), std::nullopt);
            QCOMPARE(d.tick(20 + StatisticsDownload::SettleMs), std::optional(DownloadEnd::AllLanes));
            const StatisticsSnapshot s = d.snapshot(DownloadEnd::AllLanes, QDateTime());
            QCOMPARE(laneNumbers(s), laneNumbers(whole));
            QVERIFY(s.complete());
        }
    }

    void downloadBounds_data()
    {
        // The three ends are read from one download in turn, with its last piece, after SettleMs
        // and after QuietGapMs. Asking does not stop it, so a later answer can differ: ten rows
        // for eight lanes give AllLanes once settled and QuietGap later.
        QTest::addColumn<int>("laneCount"); // 0 unknown
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("pieces");     // sent 100 ms apart
        QTest::addColumn<int>("pieceEnd");   // the end with the last piece, -1 none
        QTest::addColumn<int>("settledEnd"); // the end once the line has settled after it, -1 none
        QTest::addColumn<int>("laterEnd");   // the end a second after it, -1 none
        QTest::addColumn<int>("bytesKept");

        const int none = -1;
        const QByteArray row("1 0 0 0 0 0\r\n");
        QTest::newRow("unknown lane count: the quiet gap ends it")
            << 0 << row << 1 << none << none << int(DownloadEnd::QuietGap) << int(row.size());
        QTest::newRow("short answer: the quiet gap ends it")
            << 16 << row << 1 << none << none << int(DownloadEnd::QuietGap) << int(row.size());
        // A line that never falls quiet.
        const QByteArray noise(100, 'x');
        // Pieces start at 0 and come 100 ms apart, so one more than the quotient is needed to
        // reach the limit: a limit of 1000 ms would take 11 pieces, the last at 1000.
        const int endless = StatisticsDownload::TimeLimitMs / 100 + 1;
        QTest::newRow("never quiet: the time limit ends it")
            << 0 << noise << endless << int(DownloadEnd::TimeLimit) << int(DownloadEnd::TimeLimit)
            << int(DownloadEnd::TimeLimit) << int(noise.size()) * endless;
        // The last piece crosses the limit and is kept in part: a limit of 10000 bytes would take
        // three pieces of 4000, and 10000 of the 12000 would stay. The limit is reported by
        // receive alone, so the tick after it finds no end.
        const QByteArray flood(4000, '7');
        QTest::newRow("a flood: the size limit ends it")
            << 0 << flood << int(StatisticsDownload::MaxBytes / flood.size() + 1) << int(DownloadEnd::SizeLimit) << none
            << int(DownloadEnd::QuietGap) << int(StatisticsDownload::MaxBytes);
        // An unknown lane count still ends at the most lanes any model has.
        const QByteArray hundred = lanes(1, 100).toLatin1();
        QTest::newRow("unknown lane count, a hundred rows: ends on content")
            << 0 << hundred << 1 << int(DownloadEnd::AllLanes) << none << int(DownloadEnd::QuietGap)
            << int(hundred.size());
        // The lane count says which lanes are expected, not how many rows to keep.
        QTest::newRow("eight expected, a hundred rows: all kept, ends on content")
            << 8 << hundred << 1 << int(DownloadEnd::AllLanes) << int(DownloadEnd::AllLanes)
            << int(DownloadEnd::QuietGap) << int(hundred.size());
        const QByteArray ten = lanes(1, 10).toLatin1();
        QTest::newRow("eight expected, ten rows: ends once the line settles")
            << 8 << ten << 1 << none << int(DownloadEnd::AllLanes) << int(DownloadEnd::QuietGap) << int(ten.size());
        // All 16 lanes are in, but the started line for lane 17 shows that the controller is still
        // sending. Ending after SettleMs would cut that line.
        const QByteArray unfinished = lanes(1, 16).toLatin1() + "17\t\t3";
        QTest::newRow("every lane expected, a line still unfinished: only quiet ends it")
            << 16 << unfinished << 1 << none << none << int(DownloadEnd::QuietGap) << int(unfinished.size());
    }
    void downloadBounds()
    {
        QFETCH(int, laneCount);
        QFETCH(QByteArray, piece);
        QFETCH(int, pieces);
        QFETCH(int, pieceEnd);
        QFETCH(int, settledEnd);
        QFETCH(int, laterEnd);
        StatisticsDownload d;
        d.start(0, QStringLiteral("COM3"), std::nullopt, laneCount);
        // The quiet gap counts from received bytes, so a controller slow to answer is not taken
        // for one that has finished.
        QCOMPARE(d.tick(StatisticsDownload::QuietGapMs * 5), std::nullopt); // no answer yet: no quiet gap
        std::optional<DownloadEnd> end;
        qint64 now = 0;
        for (int i = 0; i < pieces && !end; ++i) {
            now = i * 100;
            end = d.receive(piece, now);
            // Ending too early would also stop the loop and could pass for the right end, so the
            // piece it ended with is checked here.
            QVERIFY2(!end || i == pieces - 1, "ended before its last piece");
        }
        QCOMPARE(end ? int(*end) : -1, pieceEnd);
        const std::optional<DownloadEnd> settled = d.tick(now + StatisticsDownload::SettleMs);
        QCOMPARE(settled ? int(*settled) : -1, settledEnd);
        const std::optional<DownloadEnd> later = d.tick(now + StatisticsDownload::QuietGapMs);
        QCOMPARE(later ? int(*later) : -1, laterEnd);
        QTEST(int(d.bytes().size()), "bytesKept");
    }

    void csvRowsStartWithTimeAndPort()
    {
        StatisticsSnapshot s = readStatistics(lanes(1, 2), 2);
        // The time is given at a fixed offset of eight hours, so the instant is the same on any
        // machine: 14:05:09 there is 06:05:09 UTC.
        s.time = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::OffsetFromUTC, 8 * 3600);
        s.port = QStringLiteral("COM3");
        const QString expectedTime = isoLocalTime(s.time);
        // That instant as the zones the tests run in write it.
        const QHash<QString, QString> byZone{
            {QStringLiteral("UTC"), QStringLiteral("2026-03-01T06:05:09+00:00")},
            {QStringLiteral("Etc/UTC"), QStringLiteral("2026-03-01T06:05:09+00:00")},
            {QStringLiteral("Asia/Shanghai"), QStringLiteral("2026-03-01T14:05:09+08:00")},
            {QStringLiteral("America/New_York"), QStringLiteral("2026-03-01T01:05:09-05:00")}};
        // TZ comes first because it overrides the system's zone for local time. In a zone that the
        // table lacks, the pattern and the way back to the same instant still check the text.
        const QString zone = qEnvironmentVariableIsSet("TZ") ? qEnvironmentVariable("TZ")
                                                             : QString::fromLatin1(QTimeZone::systemTimeZoneId());
        if (byZone.contains(zone))
            QCOMPARE(expectedTime, byZone.value(zone));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                     .match(expectedTime)
                     .hasMatch(),
                 qPrintable(expectedTime));
        // Comparing two QDateTimes compares instants, so the different offsets do not matter here.
        QCOMPARE(QDateTime::fromString(expectedTime, Qt::ISODate), s.time);
        QCOMPARE(statisticsCsvHeader(),
                 QStringLiteral("时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态\n"));
        QCOMPARE(statisticsCsvRows(s),
                 expectedTime + QStringLiteral(",COM3,1,10,3,100,2,1,完整\n") + expectedTime
                     + QStringLiteral(",COM3,2,20,3,100,4,1,完整\n"));
        // Every row of an incomplete download says so.
        s.end = DownloadEnd::TimeLimit;
        // The rows are unchanged and all there, yet the status turns: the way the download ended
        // counts towards being complete, not just the lanes.
        QCOMPARE(statisticsCsvRows(s),
                 expectedTime + QStringLiteral(",COM3,1,10,3,100,2,1,不完整\n") + expectedTime
                     + QStringLiteral(",COM3,2,20,3,100,4,1,不完整\n"));
        s.end = DownloadEnd::AllLanes;
        s.port = QStringLiteral("odd,\"port\"");
        // A field with a comma or a quote goes into quotes and its own quotes are doubled, or the
        // port would split into two columns.
        QVERIFY(statisticsCsvRows(s).contains(QStringLiteral(",\"odd,\"\"port\"\"\",1,")));

        const QByteArray file = statisticsCsvFile({s, s});
        QVERIFY(file.startsWith("\xEF\xBB\xBF"));
        // The three bytes skipped are the UTF-8 byte order mark. One header serves both downloads,
        // with two rows each: 1 + 2 * 2 = 5 lines.
        QCOMPARE(QString::fromUtf8(file.mid(3)).count(u'\n'), 1 + 2 * 2);
    }
};

QTEST_GUILESS_MAIN(StatisticsSnapshotTest)
#include "StatisticsSnapshotTest.moc"
