// The statistics window offscreen: where its button sits, the table as an
// accessibility tool reads it (percentages, changes, totals, the baseline),
// the exports and their failure, and a chart whose every lane a pointer finds
// at a hundred lanes.
#include <QTest>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "AccessibleTable.h"
#include "TestShellHooks.h"
#include "app/MainWindow.h"
#include "app/StatisticsChart.h"
#include "app/StatisticsWindow.h"

using namespace ld;

namespace {

// One download: lane, wins, set wins, released per lane; the interval columns fixed.
StatisticsSnapshot download(const QList<std::array<int, 4>> &lanes, const QString &time)
{
    // Rows are written as the text a download delivers, so the tests go through readStatistics and
    // not around it. The fixed 3 and 1 are the interval columns. For {1, 10, 100, 4} the fields
    // read 1, 10, 3, 100, 4, 1, the order the table shows them in.
    QString text;
    for (const auto &[lane, wins, setWins, released] : lanes)
        text += QStringLiteral("%1\t\t%2\t\t3\t\t%3\t %4\t\t1 \r\n").arg(lane).arg(wins).arg(setWins).arg(released);
    // The expected lane count is the number of rows given, so lanes numbered from 1 without a gap
    // leave none missing and the snapshot counts as complete.
    StatisticsSnapshot s = readStatistics(text, int(lanes.size()), Model::LD100);
    // The text carries neither time nor port, so both are set after reading. The ISO form keeps
    // the offset written in the string, which makes the time independent of the machine's zone.
    s.time = QDateTime::fromString(time, Qt::ISODate);
    s.port = QStringLiteral("COM3");
    return s;
}

// Lane n gets 3n wins, 100 set wins and n released, so no two lanes look alike and a value shown
// for the wrong lane is noticed. Lane 42 has 126 wins and 42 released, a share of 42%.
StatisticsSnapshot lanes(int count)
{
    QList<std::array<int, 4>> rows;
    for (int lane = 1; lane <= count; ++lane)
        rows.append({lane, lane * 3, 100, lane});
    return download(rows, QStringLiteral("2026-03-01T09:00:00+08:00"));
}

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built anew by init() for each test and data row, because the tests address history entries
    // by position: list item 0 has to be the first download the test itself added.
    std::unique_ptr<MainWindow> m_window;
    QList<MessageBoxRequest> m_messages;
    // The path the save dialog answers with. It is empty after init(), so a test that exports sets
    // it before pressing the button.
    std::optional<QString> m_saveAs;

    StatisticsWindow &stats() { return m_window->statisticsWindow(); }
    QTableWidget *table() { return stats().findChild<QTableWidget *>(QStringLiteral("statisticsTable")); }
    // Presses a button by its object name. click() does nothing on a disabled button, so the state
    // is checked first; otherwise a test would go on as if the press had worked. A failed check
    // leaves this helper, not the test that called it.
    void press(QWidget *in, const char *name)
    {
        auto *b = in->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b && b->isEnabled(), name);
        b->click();
    }

private slots:
    // Relative file names resolve against the current directory, so whatever the window writes
    // that way lands in the temporary folder and not where the tests were started.
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }
    void init()
    {
        m_messages.clear();
        m_saveAs.reset();
        ShellHooks hooks = testShellHooks([this](const MessageBoxRequest &m) { m_messages << m; });
        // The lambda reads m_saveAs when the dialog is asked for, not when the hooks are made, so
        // a test can choose the path long after the window was built.
        hooks.saveFileName = [this](const FileDialogRequest &) { return m_saveAs; };
        m_window = std::make_unique<MainWindow>(hooks);
        m_window->show();
        // Geometry and visibility are compared later, and they can be relied on once the window is
        // really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // The button shares the panel's row of controls and covers none of them,
    // nor the text box; the window it opens is non-modal and resizable.
    void buttonOpensTheWindow()
    {
        // The button sits in the monitor panel, so that panel is opened first: a child of a hidden
        // panel does not count as visible.
        press(m_window.get(), "monitorButton");
        auto *panel = m_window->findChild<QWidget *>(QStringLiteral("monitorPanel"));
        auto *button = panel->findChild<QPushButton *>(QStringLiteral("statisticsButton"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("统计图表"));
        // geometry() is in the coordinates of the parent and rect() in the panel's own. The two
        // can be compared because the button is a direct child of the panel.
        QVERIFY(panel->rect().contains(button->geometry()));
        // Direct children alone share the button's coordinates; a nested widget's geometry would
        // be measured from another origin. Hidden ones are passed over, as they cover nothing.
        for (QWidget *other : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != button && other->isVisible())
                QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));

        button->click();
        QVERIFY(stats().isVisible());
        QVERIFY(!stats().isModal());
        QCOMPARE(stats().windowModality(), Qt::NonModal);
        // A window of fixed size has equal minimum and maximum sizes, so a difference means that
        // the operator can resize it.
        QVERIFY(stats().minimumSize() != stats().maximumSize());
        QVERIFY(m_window->isEnabled());
    }

    // Follows one history through three downloads. With no baseline a download is compared with
    // the one before it; once a baseline is chosen, the others are compared with that. The last
    // two columns, from index 7, hold the change in wins and in released.
    void tableShowsShareChangeAndTotals()
    {
        // Lane 1 released 4 of 100, which gives 4.0%. Lane 2 has no set wins, so there is nothing
        // to divide by and its share is a dash. The totals add wins (10 + 5 = 15), set wins and
        // released, but leave the interval columns blank. The changes are dashes, as no earlier
        // download exists.
        stats().addDownload(download({{{1, 10, 100, 4}}, {{2, 5, 0, 0}}}, QStringLiteral("2026-03-01T09:00:00+08:00")));
        QCOMPARE(accessibleColumnNames(table()), StatisticsHistory::tableColumns());
        QCOMPARE(accessibleCells(table()),
                 (QList<QStringList>{{"1", "10", "3", "100", "4", "1", "4.0%", "—", "—"},
                                     {"2", "5", "3", "0", "0", "1", "—", "—", "—"},
                                     {"合计", "15", "", "100", "4", "", "4.0%", "—", "—"}}));

        // The next download counts from this one.
        stats().addDownload(download({{{1, 13, 100, 5}}, {{2, 5, 0, 0}}}, QStringLiteral("2026-03-01T09:00:10+08:00")));
        // Lane 1 went from 10 to 13 wins and from 4 to 5 released, hence +3 and +1. A change of
        // nothing reads 0 without a sign, which keeps it apart from the dash for nothing to
        // compare with.
        QCOMPARE(accessibleCells(table()),
                 (QList<QStringList>{{"1", "13", "3", "100", "5", "1", "5.0%", "+3", "+1"},
                                     {"2", "5", "3", "0", "0", "1", "—", "0", "0"},
                                     {"合计", "18", "", "100", "5", "", "5.0%", "+3", "+1"}}));

        // The first made the baseline: a third download counts from it.
        auto *list = stats().findChild<QListWidget *>(QStringLiteral("statisticsHistory"));
        stats().addDownload(download({{{1, 20, 100, 9}}, {{2, 6, 0, 0}}}, QStringLiteral("2026-03-01T09:00:20+08:00")));
        // The baseline button works on the selected entry, so the first download is selected
        // before the press.
        list->setCurrentRow(0);
        press(&stats(), "baselineButton");
        QVERIFY(list->item(0)->text().contains(QStringLiteral("基准")));
        list->setCurrentRow(2);
        // Counted from the first download: 20 - 10 = 10 and 9 - 4 = 5. Counted from the second it
        // would be +7 and +4, so these numbers tell the two rules apart.
        QCOMPARE(accessibleCells(table()).at(0).mid(7), (QStringList{"+10", "+5"}));
        // The total wins are 26 against 15, hence +11, one more than lane 1 alone because lane 2
        // went from 5 to 6.
        QCOMPARE(accessibleCells(table()).at(2).mid(7), (QStringList{"+11", "+5"}));
        // Choosing the second shows it, still against the baseline.
        list->setCurrentRow(1);
        QCOMPARE(accessibleCells(table()).at(0).mid(1, 1), QStringList{"13"});
        QCOMPARE(accessibleCells(table()).at(0).mid(7), (QStringList{"+3", "+1"}));
        // The baseline itself has nothing to count from.
        list->setCurrentRow(0);
        QCOMPARE(accessibleCells(table()).at(0).mid(7), (QStringList{"—", "—"}));
        QCOMPARE(accessibleCells(table()).at(2).mid(7), (QStringList{"—", "—"}));
    }

    // An incomplete download is marked in the history, the totals row and
    // the chart, and its problems are named above the table.
    void problemsOfTheShownDownloadAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("problems"); // each a line of the problems shown
        // Three lanes are expected. The middle line is no row of numbers and is named whole; lanes
        // 1 and 3 are read, which leaves 2 missing. The noise comes first in the list of problems.
        QTest::newRow("a noise line and a lane missing")
            << QStringLiteral("1 1 1 1 1 1\r\nLD-100 V2.1\r\n3 1 1 1 1 1\r\n") << int(DownloadEnd::QuietGap)
            << QStringList{QStringLiteral("未能读取的行：LD-100 V2.1"), QStringLiteral("缺少的路数：2")};
        // All three lanes arrive and every line reads well, so the way the download ended is by
        // itself enough to make it incomplete.
        QTest::newRow("the time limit reached")
            << QStringLiteral("1 1 1 1 1 1\r\n2 1 1 1 1 1\r\n3 1 1 1 1 1\r\n") << int(DownloadEnd::TimeLimit)
            << QStringList{QStringLiteral("数据过长，已截断")};
    }
    void problemsOfTheShownDownloadAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(int, end);
        StatisticsSnapshot s = readStatistics(text, 3);
        // The reader sees text alone and cannot know how the download ended, so the end is set on
        // the snapshot before the window gets it.
        s.end = DownloadEnd(end);
        stats().addDownload(s);
        auto *problems = stats().findChild<QLabel *>(QStringLiteral("statisticsProblems"));
        auto *list = stats().findChild<QListWidget *>(QStringLiteral("statisticsHistory"));
        auto *chart = stats().findChild<StatisticsChart *>();
        // isVisibleTo() tells whether the label would show along with its window, so the check
        // holds without the statistics window being open.
        QVERIFY(problems->isVisibleTo(&stats()));
        // The text is split into lines and compared as a whole list, so an extra problem, a lost
        // one or a changed order fails.
        QTEST(problems->text().split(u'\n'), "problems");
        QVERIFY2(list->item(0)->text().endsWith(QStringLiteral("  不完整")), qPrintable(list->item(0)->text()));
        QCOMPARE(accessibleCells(table()).constLast().constFirst(), QStringLiteral("合计 (不完整)"));
        QCOMPARE(chart->mark(), QStringLiteral("不完整"));

        // A complete download added afterwards becomes the one shown, and the label, the totals
        // row and the chart have to drop the marks of the one before. It is item 1 of the list,
        // since downloads are listed in the order they came.
        stats().addDownload(lanes(2));
        QVERIFY(!problems->isVisibleTo(&stats()));
        QVERIFY2(!list->item(1)->text().contains(QStringLiteral("不完整")), qPrintable(list->item(1)->text()));
        QCOMPARE(accessibleCells(table()).constLast().constFirst(), QStringLiteral("合计"));
        QCOMPARE(chart->mark(), QString());
    }

    void exportsWriteWholeFiles()
    {
        stats().addDownload(lanes(16));
        // The second download shows that the CSV file holds the whole history and not just the
        // entry on display.
        stats().addDownload(lanes(16));
        m_saveAs = m_dir.filePath(QStringLiteral("out")); // no extension: the export adds it
        press(&stats(), "exportCsvButton");
        QFile csv(m_dir.filePath(QStringLiteral("out.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
        // Chinese column names.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // One header line and 2 x 16 lanes; a totals row or a missing final line end would change
        // the count.
        QCOMPARE(bytes.count('\n'), 1 + 32);

        m_saveAs = m_dir.filePath(QStringLiteral("chart.png"));
        press(&stats(), "exportPictureButton");
        QImage picture(*m_saveAs);
        QVERIFY(!picture.isNull());
        // The picture has a caption band on top, so it is taller than the chart widget alone.
        QVERIFY(picture.height() > stats().findChild<StatisticsChart *>()->height());
        QVERIFY(m_messages.isEmpty());
    }

    // A picture sent on its own says what it shows: above the chart and in
    // its description, the time with date and offset, port, model, lanes and
    // the incomplete mark.
    void exportedPictureSaysWhatItShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("laneCount");
        QTest::addColumn<QString>("rest"); // what follows the time
        QTest::newRow("complete") << QStringLiteral("1 1 1 1 1 1\r\n2 1 1 1 1 1\r\n") << 2
                                  << QStringLiteral("  COM3  LD-100  2路");
        // Three lanes are expected and two arrive, so the caption says 2路: it counts the lanes
        // read, not those asked for.
        QTest::newRow("incomplete") << QStringLiteral("1 1 1 1 1 1\r\n3 1 1 1 1 1\r\n") << 3
                                    << QStringLiteral("  COM3  LD-100  2路  不完整");
    }
    void exportedPictureSaysWhatItShows()
    {
        QFETCH(QString, text);
        QFETCH(int, laneCount);
        QFETCH(QString, rest);
        StatisticsSnapshot s = readStatistics(text, laneCount, Model::LD100);
        s.end = DownloadEnd::QuietGap;
        // A time without a zone is local, so its offset depends on the machine running the test.
        // The pattern below therefore accepts either sign and any digits for it.
        s.time = QDateTime(QDate(2026, 3, 1), QTime(9, 0, 5)); // local
        s.port = QStringLiteral("COM3");
        stats().addDownload(s);
        m_saveAs = m_dir.filePath(QStringLiteral("chart.png"));
        press(&stats(), "exportPictureButton");
        QImage picture(*m_saveAs);
        QVERIFY(!picture.isNull());
        // The caption also travels inside the PNG file as its Description text, where it can be
        // read without looking at the pixels.
        const QString caption = picture.text(QStringLiteral("Description"));
        // The pattern is anchored at both ends and the rest is escaped, so nothing may stand
        // before the time or after the last part. A complete download with the incomplete mark
        // would fail.
        QVERIFY2(QRegularExpression(QStringLiteral("^2026-03-01T09:00:05[+-]\\d\\d:\\d\\d")
                                    + QRegularExpression::escape(rest) + u'$')
                     .match(caption)
                     .hasMatch(),
                 qPrintable(caption));
        // The line is painted, not only stored: the band above the chart holds text.
        const auto *chart = stats().findChild<StatisticsChart *>();
        // The height beyond the chart's own is the band that holds the caption.
        const int band = picture.height() - chart->height();
        QVERIFY(band > 0);
        // The corner pixel stands for the background. One pixel of another colour in the band is
        // enough to show that something was painted, so both loops stop at the first.
        const QRgb background = picture.pixel(0, 0);
        bool written = false;
        for (int y = 0; y < band && !written; ++y)
            for (int x = 0; x < picture.width() && !written; ++x)
                written = picture.pixel(x, y) != background;
        QVERIFY(written);
    }

    void failedExportNamesFileAndReasonAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("csv") << "exportCsvButton";
        QTest::newRow("picture") << "exportPictureButton";
    }
    void failedExportNamesFileAndReasonAndLeavesNothing()
    {
        QFETCH(QString, button);
        stats().addDownload(lanes(3));
        // The folder is never created, so neither export can open its file, whatever rights the
        // user running the test has.
        const QString path = m_dir.filePath(QStringLiteral("missing-folder/statistics.out"));
        m_saveAs = path;
        press(&stats(), qPrintable(button));
        QCOMPARE(m_messages.size(), 1);
        const QString text = m_messages.first().text;
        // The message has a fixed order of lines: the failure, the path as the platform writes it,
        // then the reason. The reason comes from the system and varies, so it is checked just for
        // not being empty.
        QVERIFY2(text.startsWith(QStringLiteral("导出失败!\n") + QDir::toNativeSeparators(path) + u'\n'),
                 qPrintable(text));
        QVERIFY2(text.section(u'\n', 2).size() > 0, "no reason given");
        QVERIFY(!QFileInfo::exists(path));
        // A file written under a temporary name would be left in the folder too, possibly hidden,
        // so hidden files are listed as well. The files of the other export tests do not match the
        // pattern.
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*statistics*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // At a hundred lanes, at the size the chart asks for, the pointer finds
    // every lane in its own band and the box names its values.
    void chartFindsEveryLaneAtAHundred()
    {
        stats().show();
        stats().addDownload(lanes(100));
        auto *chart = stats().findChild<StatisticsChart *>();
        // The minimum size is the hardest case: the lanes get the narrowest bands the chart allows
        // itself.
        chart->resize(chart->minimumSizeHint());
        int y = chart->height() / 2;
        QList<int> found;
        // Walks along the middle of the chart one pixel at a time. A negative row means no lane
        // there and is skipped, and a row is noted when it differs from the last one noted. A lane
        // without a pixel would be missing from the list, and one found again after its neighbour
        // would appear twice.
        for (int x = 0; x < chart->width(); ++x) {
            const int row = chart->rowAt({x, y});
            if (row >= 0 && (found.isEmpty() || found.last() != row))
                found << row;
        }
        QList<int> every;
        for (int i = 0; i < 100; ++i)
            every << i;
        QCOMPARE(found, every);
        // Rows count from 0, so row 41 is lane 42, with 3 x 42 = 126 wins and 42 released.
        QCOMPARE(chart->hoverText(41), QStringLiteral("路数 42\n抽中数 126\n放奖数 42"));
    }
};

QTEST_MAIN(StatisticsWindowTest)
#include "StatisticsWindowTest.moc"
