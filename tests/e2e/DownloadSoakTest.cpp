// A long run of statistics downloads, as a production line leaves the window
// with automatic download, or `lamp-draw-ctl stats --every`, running for
// weeks: the heap in use after 1,000 downloads of a hundred lanes stays within
// a few hundred kB of the heap after 100, when the history holds all it keeps. It takes minutes, so it runs
// only when LD_SOAK is set:  LD_SOAK=1 ctest -R DownloadSoakTest
#include <malloc.h>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include "SimulatorProcess.h"
#include "app/StatisticsWindow.h"
#include "link/MonitoringPanel.h"
#include "runtime/HeadlessHost.h"
#include "runtime/StatisticsWatch.h"

using namespace ld;

namespace {

qint64 heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

} // namespace

class DownloadSoakTest : public QObject {
    Q_OBJECT

private slots:
    void memoryStaysFlat()
    {
        if (qEnvironmentVariableIsEmpty("LD_SOAK"))
            QSKIP("a soak of several minutes: set LD_SOAK=1 to run it");
        QByteArray hundred;
        for (int lane = 1; lane <= 100; ++lane)
            hundred += QByteArray::number(lane) + "\t\t123456\t\t7\t\t65535\t 4321\t\t9 \r\n";
        QTemporaryDir dir;
        const QString statisticsFile = dir.filePath("statistics.txt");
        {
            QFile file(statisticsFile);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(hundred) == hundred.size());
        }
        SimulatorProcess sim;
        const QString device = sim.start({"--statistics-file", statisticsFile, "--burst", "64", "--quiet"});
        QVERIFY(!device.isEmpty());

        // The window's part (its history and statistics window) and the
        // command line's (a host and its watch), on one link.
        HeadlessHost host(device);
        host.start();
        StatisticsHistory history;
        StatisticsWindow window(host.form, history);
        StatisticsWatch watch(host.form, host.runtime());
        watch.laneCount = [] { return 100; };
        int ended = 0, incomplete = 0;
        watch.downloadEnded = [&](const StatisticsSnapshot &s) {
            ++ended;
            incomplete += s.complete() ? 0 : 1;
            window.addDownload(s);
        };
        host.afterInput = [&] { watch.update(); };
        host.run(openMonitorPanel);
        host.run(togglePort);
        QVERIFY(host.isLinkOpen());

        qint64 after100 = 0;
        for (int n = 1; n <= 1000; ++n) {
            host.run(requestStatistics);
            QTRY_COMPARE_WITH_TIMEOUT(ended, n, 10000);
            if (n == 100)
                after100 = heapInUse();
        }
        const qint64 after1000 = heapInUse();
        qInfo("heap in use after 100 downloads: %lld bytes; after 1,000: %lld bytes", after100, after1000);
        QCOMPARE(incomplete, 0);
        QCOMPARE(window.history().downloads().size(), StatisticsHistory::MaxDownloads);
        QVERIFY2(after1000 - after100 < 300 * 1024, "the heap grows with the downloads");
    }
};

int main(int argc, char *argv[])
{
    // A thousand downloads take longer than QtTest's five minutes per function.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    QApplication app(argc, argv);
    DownloadSoakTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "DownloadSoakTest.moc"
