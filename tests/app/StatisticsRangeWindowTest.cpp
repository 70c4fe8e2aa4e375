// The statistics window on a ledger of several days, offscreen: a machine's
// downloads over a range of days, the baseline kept while the list is read
// again, the chart over time, and the exports of the range. Each test has a
// ledger of its own.
#include <QTest>

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "AccessibleTable.h"
#include "TestShellHooks.h"
#include "app/MainWindow.h"
#include "app/StatisticsTimeChart.h"
#include "app/StatisticsWindow.h"
#include "ledger/LedgerKeeper.h"

using namespace ld;

namespace {

// One download: lane, wins, set wins, released per lane; the interval columns
// fixed. Lanes fewer than laneCount make it incomplete.
StatisticsSnapshot download(const QList<std::array<int, 4>> &lanes, const QDateTime &time, int laneCount = 2)
{
    QString text;
    for (const auto &[lane, wins, setWins, released] : lanes)
        text += QStringLiteral("%1\t\t%2\t\t3\t\t%3\t %4\t\t1 \r\n").arg(lane).arg(wins).arg(setWins).arg(released);
    StatisticsSnapshot s = readStatistics(text, laneCount, Model::LD100);
    s.time = time;
    s.port = QStringLiteral("ttyUSB0");
    return s;
}

QDateTime shanghai(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toOffsetFromUtc(8 * 3600);
}

// Points of the chart over time, each as wins, released.
using Counters = QList<std::array<qint64, 2>>;

const Connection Machine{QStringLiteral("ttyUSB0"), QStringLiteral("SN1")};
const QString MachineName = QStringLiteral("ttyUSB0"); // a new connection's machine takes the port's name

} // namespace

class StatisticsRangeWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<MainWindow> m_window;
    QList<MessageBoxRequest> m_messages;
    std::optional<QString> m_saveAs;

    StatisticsWindow &stats() { return m_window->statisticsWindow(); }
    template <typename T> T *child(const char *name) { return stats().findChild<T *>(QLatin1String(name)); }
    QListWidget *list() { return child<QListWidget>("statisticsHistory"); }
    QTableWidget *table() { return child<QTableWidget>("statisticsTable"); }

    // A download of an earlier run: in the ledger only, so that this run's
    // list stays empty and only the machine's shows it.
    void record(const StatisticsSnapshot &s)
    {
        m_window->ledger().recordDownload(Machine, s);
        m_window->ledger().finish();
    }
    // A download of this run, as the window keeps it: in the ledger, then handed to the window.
    void downloadNow(const StatisticsSnapshot &s)
    {
        record(s);
        stats().addDownload(s);
    }
    void chooseMachine()
    {
        auto *machines = child<QComboBox>("machineFilter");
        QTRY_VERIFY(machines->findText(MachineName) > 0);
        machines->setCurrentIndex(machines->findText(MachineName));
    }
    QStringList entries()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
    void press(const char *name)
    {
        auto *b = child<QPushButton>(name);
        QVERIFY2(b && b->isEnabled(), name);
        b->click();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_data->path()));
        qputenv("XDG_DATA_HOME", m_data->filePath(QStringLiteral("data")).toLocal8Bit());
        m_messages.clear();
        m_saveAs.reset();
        ShellHooks hooks = testShellHooks([this](const MessageBoxRequest &m) { m_messages << m; });
        hooks.saveFileName = [this](const FileDialogRequest &) { return m_saveAs; };
        m_window = std::make_unique<MainWindow>(hooks);
        // On Windows the per-user data folder is the system's whatever
        // XDG_DATA_HOME says: each test keeps a ledger of its own.
        m_window->ledger().open(m_data->filePath(QStringLiteral("ledger.sqlite")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_data.reset();
    }

    // Whole days in local time: the last second of a day is in it, the next
    // midnight is not. Until a day is chosen the fields show every day held.
    void rangeListsTheMachinesDownloadsOfThoseDays()
    {
        for (const QDateTime &time :
             {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)),
              QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QDateTime(QDate(2026, 3, 3), QTime(12, 0))})
            record(download({{1, 10, 100, 4}, {2, 5, 0, 0}}, time));
        // This run's downloads have no days to choose.
        QVERIFY(!child<QDateEdit>("firstDay")->isEnabled());
        QVERIFY(!child<QDateEdit>("lastDay")->isEnabled());
        chooseMachine();
        QTRY_COMPARE(list()->count(), 4);
        auto *first = child<QDateEdit>("firstDay");
        auto *last = child<QDateEdit>("lastDay");
        QVERIFY(first->isEnabled() && last->isEnabled());
        QCOMPARE(first->date(), QDate(2026, 3, 1));
        QCOMPARE(last->date(), std::max(QDate(2026, 3, 3), QDate::currentDate()));

        last->setDate(QDate(2026, 3, 1));
        QTRY_COMPARE(list()->count(), 2);
        QVERIFY2(entries().last().startsWith(QStringLiteral("2026-03-01 23:59:59")), qPrintable(entries().last()));
        first->setDate(QDate(2026, 3, 2));
        last->setDate(QDate(2026, 3, 2));
        QTRY_COMPARE(list()->count(), 1);
        QVERIFY2(entries().first().startsWith(QStringLiteral("2026-03-02 00:00:00")), qPrintable(entries().first()));

        press("allDaysButton");
        QTRY_COMPARE(list()->count(), 4);
        QCOMPARE(first->date(), QDate(2026, 3, 1));

        // A first day past the last takes the last along, and the other way round.
        last->setDate(QDate(2026, 3, 1));
        first->setDate(QDate(2026, 3, 3));
        QCOMPARE(last->date(), QDate(2026, 3, 3));
        QTRY_COMPARE(list()->count(), 1);
        QVERIFY2(entries().first().startsWith(QStringLiteral("2026-03-03 12:00:00")), qPrintable(entries().first()));
        last->setDate(QDate(2026, 3, 2));
        QCOMPARE(first->date(), QDate(2026, 3, 2));
        QTRY_VERIFY(!entries().isEmpty() && entries().first().startsWith(QStringLiteral("2026-03-02 00:00:00")));
        QCOMPARE(list()->count(), 1);
    }

    // The baseline is any earlier download of the machine; it stays when a new
    // download comes in and the list is read again, and when the range no
    // longer holds it.
    void baselineStaysWhileTheListIsReadAgain()
    {
        record(download({{1, 10, 100, 4}, {2, 5, 0, 0}}, shanghai(QStringLiteral("2026-03-01T14:00:00+08:00"))));
        record(download({{1, 12, 100, 5}, {2, 6, 0, 0}}, shanghai(QStringLiteral("2026-03-02T14:00:00+08:00"))));
        record(download({{1, 15, 100, 6}, {2, 6, 0, 0}}, shanghai(QStringLiteral("2026-03-03T14:00:00+08:00"))));
        chooseMachine();
        QTRY_COMPARE(list()->count(), 3);
        list()->setCurrentRow(0);
        press("baselineButton");

        downloadNow(download({{1, 20, 100, 9}, {2, 8, 0, 0}}, shanghai(QStringLiteral("2026-03-04T14:00:00+08:00"))));
        QTRY_COMPARE(list()->count(), 4);
        QVERIFY2(entries().first().contains(QStringLiteral("基准")), qPrintable(entries().join(u'\n')));
        QCOMPARE(list()->currentRow(), 3);
        QCOMPARE(accessibleCells(table()).at(0).mid(7), (QStringList{"+10", "+5"}));

        // The last day alone: the baseline is listed still, and counted from.
        child<QDateEdit>("firstDay")
            ->setDate(shanghai(QStringLiteral("2026-03-04T14:00:00+08:00")).toLocalTime().date());
        QTRY_COMPARE(list()->count(), 2);
        QVERIFY2(entries().first().contains(QStringLiteral("基准")), qPrintable(entries().join(u'\n')));
        QCOMPARE(accessibleCells(table()).constLast().mid(7), (QStringList{"+13", "+5"}));

        // Another machine's list starts without one.
        child<QComboBox>("machineFilter")->setCurrentIndex(0);
        QVERIFY(!entries().join(u'\n').contains(QStringLiteral("基准")));
    }

    // "导出CSV" on a machine writes every download of the range, each marked
    // complete or not as recorded, with the time it was taken.
    void csvHoldsTheRange()
    {
        record(download({{1, 10, 100, 4}, {2, 5, 0, 0}}, shanghai(QStringLiteral("2026-03-01T14:00:00+08:00"))));
        record(download({{1, 12, 100, 5}}, shanghai(QStringLiteral("2026-03-02T14:00:00+08:00"))));
        record(download({{1, 15, 100, 6}, {2, 6, 0, 0}}, shanghai(QStringLiteral("2026-03-03T14:00:00+08:00"))));
        chooseMachine();
        QTRY_COMPARE(list()->count(), 3);
        child<QDateEdit>("lastDay")->setDate(
            shanghai(QStringLiteral("2026-03-02T14:00:00+08:00")).toLocalTime().date());
        QTRY_COMPARE(list()->count(), 2);
        m_saveAs = m_data->filePath(QStringLiteral("range.csv"));
        press("exportCsvButton");
        QFile csv(*m_saveAs);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(),
                 QByteArray("\xEF\xBB\xBF"
                            "时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态\n"
                            "2026-03-01T14:00:00+08:00,ttyUSB0,1,10,3,100,4,1,完整\n"
                            "2026-03-01T14:00:00+08:00,ttyUSB0,2,5,3,0,0,1,完整\n"
                            "2026-03-02T14:00:00+08:00,ttyUSB0,1,12,3,100,5,1,不完整\n"));
        QVERIFY(m_messages.isEmpty());
    }

    // The chart over time plots the lane chosen, or the totals, at each
    // download of the range; its picture names the machine, the days, the lane
    // and how many downloads.
    void timeChartShowsTheChosenLane_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<Counters>("points"); // wins, released
        QTest::newRow("lane 1") << QStringLiteral("第1路") << Counters{{10, 4}, {12, 5}, {15, 6}};
        QTest::newRow("lane 2") << QStringLiteral("第2路") << Counters{{5, 0}, {6, 1}};
        QTest::newRow("totals") << QStringLiteral("各路合计") << Counters{{15, 4}, {12, 5}, {21, 7}};
    }
    void timeChartShowsTheChosenLane()
    {
        QFETCH(QString, lane);
        QFETCH(Counters, points);
        record(download({{1, 10, 100, 4}, {2, 5, 0, 0}}, shanghai(QStringLiteral("2026-03-01T14:00:00+08:00"))));
        record(download({{1, 12, 100, 5}}, shanghai(QStringLiteral("2026-03-02T14:00:00+08:00"))));
        record(download({{1, 15, 100, 6}, {2, 6, 0, 1}}, shanghai(QStringLiteral("2026-03-03T14:00:00+08:00"))));
        chooseMachine();
        QTRY_COMPARE(list()->count(), 3);
        auto *tabs = child<QTabWidget>("statisticsCharts");
        tabs->setCurrentIndex(1);
        auto *lanes = child<QComboBox>("timelineLane");
        QVERIFY(lanes->findText(lane) >= 0);
        lanes->setCurrentIndex(lanes->findText(lane));
        auto *chart = stats().findChild<StatisticsTimeChart *>();
        Counters found;
        for (const TimelinePoint &p : chart->points())
            found.append({p.wins, p.released});
        QCOMPARE(found, points);

        m_saveAs = m_data->filePath(QStringLiteral("time.png"));
        press("exportPictureButton");
        QImage picture(*m_saveAs);
        QVERIFY(!picture.isNull());
        const QDate first = shanghai(QStringLiteral("2026-03-01T14:00:00+08:00")).toLocalTime().date();
        QCOMPARE(picture.text(QStringLiteral("Description")),
                 QStringLiteral("ttyUSB0  %1 至 %2  %3  3次下载")
                     .arg(first.toString(Qt::ISODate), first.addDays(2).toString(Qt::ISODate), lane));
    }
};

QTEST_MAIN(StatisticsRangeWindowTest)
#include "StatisticsRangeWindowTest.moc"
