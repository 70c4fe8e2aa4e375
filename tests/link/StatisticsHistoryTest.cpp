// The statistics history keeps the last 100 downloads: automatic downloads
// every ten seconds for weeks must not fill the memory. The oldest goes
// first, never the baseline the change column counts from.
#include <QTest>

#include "link/StatisticsHistory.h"

using namespace ld;

namespace {

// A download told apart by its time: minute n after nine.
StatisticsSnapshot downloadNumber(int n)
{
    StatisticsSnapshot s = readStatistics(QStringLiteral("1\t\t%1\t\t3\t\t100\t 2\t\t1 \r\n").arg(n), 1);
    s.time = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(60 * n);
    s.port = QStringLiteral("COM3");
    return s;
}

} // namespace

class StatisticsHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLastDownloadsAndTheBaseline_data()
    {
        QTest::addColumn<int>("downloads");
        QTest::addColumn<int>("baseline");    // the download made the baseline; -1 none
        QTest::addColumn<QList<int>>("kept"); // first, second and last download kept
        QTest::newRow("100: all") << 100 << -1 << QList<int>{0, 1, 99};
        QTest::newRow("101: the first goes") << 101 << -1 << QList<int>{1, 2, 100};
        QTest::newRow("1000: the last 100") << 1000 << -1 << QList<int>{900, 901, 999};
        QTest::newRow("1000, the first the baseline") << 1000 << 0 << QList<int>{0, 901, 999};
        QTest::newRow("1000, the 500th the baseline") << 1000 << 499 << QList<int>{499, 901, 999};
        QTest::newRow("1000, the 950th the baseline") << 1000 << 949 << QList<int>{900, 901, 999};
    }
    void keepsTheLastDownloadsAndTheBaseline()
    {
        QFETCH(int, downloads);
        QFETCH(int, baseline);
        QFETCH(QList<int>, kept);
        StatisticsHistory history;
        for (int n = 0; n < downloads; ++n) {
            history.add(downloadNumber(n));
            if (n == baseline)
                history.setBaseline(history.shownIndex());
        }
        QCOMPARE(history.downloads().size(), StatisticsHistory::MaxDownloads);
        QCOMPARE(history.downloads().at(0).time, downloadNumber(kept.at(0)).time);
        QCOMPARE(history.downloads().at(1).time, downloadNumber(kept.at(1)).time);
        QCOMPARE(history.downloads().last().time, downloadNumber(kept.at(2)).time);
        QCOMPARE(history.shownIndex(), StatisticsHistory::MaxDownloads - 1);
        if (baseline < 0) {
            QVERIFY(!history.baselineIndex());
            return;
        }
        QVERIFY(history.baselineIndex());
        QCOMPARE(history.downloads().at(*history.baselineIndex()).time, downloadNumber(baseline).time);
        QCOMPARE(history.reference()->time, downloadNumber(baseline).time);
    }
};

QTEST_GUILESS_MAIN(StatisticsHistoryTest)
#include "StatisticsHistoryTest.moc"
