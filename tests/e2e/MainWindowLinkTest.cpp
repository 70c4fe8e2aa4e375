// The main window as the operator drives it, against the controller simulator
// on a pseudo-terminal: the widgets, the real timers and the serial adapter
// together.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AccessibleTable.h"
#include "Ser2netProcess.h"
#include "SimulatorProcess.h"
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"
#include "link/MonitoringPanel.h"
#include "link/WireMessages.h"
#include "prize/LaneCount.h"

using namespace ld;

// Clicks and types through a real MainWindow while a SimulatorProcess answers on the line, then
// compares widgets, window state and files with what the simulator received or sent. init() builds
// a fresh window for each test and each data row, with hooks that collect message boxes and answer
// the save dialog instead of showing either. A test starts the simulator first, since only its
// first output line tells the device path to type into the port list. The temporary folder is
// shared by all tests, so files in it outlast the test that wrote them.
class MainWindowLinkTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by the message hook and emptied in init(), so an empty list at the end of a test
    // means that the window asked for no box at all.
    QList<MessageBoxRequest> m_messages;
    std::unique_ptr<MainWindow> m_window;
    // The hook reads this when the dialog is asked for, so a test may set it after init() but must
    // do so before the click that exports.
    std::optional<QString> m_saveAs; // the save dialog's answer

    QString status() { return m_window->findChild<QLabel *>(QStringLiteral("statusLine"))->text(); }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QAbstractButton *>(QLatin1String(name));
        // Checked before the click so that a misspelt name, a hidden panel or a disabled button
        // fails under the button's name instead of the click being lost.
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void typePort(const QString &device)
    {
        auto *port = m_window->findChild<QComboBox *>(QStringLiteral("portList"));
        // Whatever the box already holds is selected first, so the typed keys replace it rather
        // than add to it.
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), device);
        QCOMPARE(m_window->state().portList.text, device);
    }

private slots:
    // Relative paths resolve inside the temporary folder from here on, not in the folder the test
    // was started from.
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }
    void init()
    {
        m_messages.clear();
        ShellHooks hooks;
        hooks.message = [this](const MessageBoxRequest &m) { m_messages << m; };
        // A request to exit does nothing here; the test process has to live on for the remaining
        // tests.
        hooks.exit = [](int) {};
        hooks.saveFileName = [this](const FileDialogRequest &) { return m_saveAs; };
        m_window = std::make_unique<MainWindow>(hooks);
        // Set before the window is shown, and inside the temporary folder, to keep the test's
        // device names out of a real list of recent ports.
        m_window->setRecentPortsFile(m_dir.filePath(QStringLiteral("RecentNetworkPorts.txt")));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // The controller on the machine's own port, or behind ser2net, which
    // the window reaches without waiting for the connection.
    void sendSettingsUploadsTheFrame_data()
    {
        QTest::addColumn<QString>("scheme"); // empty: the pseudo-terminal itself
        QTest::newRow("pseudo-terminal") << QString();
        QTest::newRow("RFC 2217 through ser2net") << QStringLiteral("rfc2217");
        QTest::newRow("raw TCP through ser2net") << QStringLiteral("tcp");
    }
    void sendSettingsUploadsTheFrame()
    {
        QFETCH(QString, scheme);
        const QString frameFile = m_dir.filePath(QStringLiteral("frame.bin"));
        // An earlier row leaves its frame under the same name, and the wait for the file further
        // down would be satisfied by that old one.
        QFile::remove(frameFile);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--frame-out", frameFile});
        QVERIFY(!device.isEmpty());
        // Declared after the simulator and so destroyed before it: ser2net lets go of the
        // pseudo-terminal while the simulator still runs.
        Ser2netProcess server;
        QString port = device;
        if (!scheme.isEmpty()) {
            // For the "tcp" row the accepter is empty, which start() turns into a plain TCP
            // listener with no telnet layer. One line is asked for, so one port comes back.
            const QList<quint16> ports = server.start(
                {{device, scheme == QStringLiteral("rfc2217") ? QStringLiteral("telnet(rfc2217)") : QString()}});
            QVERIFY2(!ports.isEmpty(), qPrintable(server.output()));
            port = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(ports.first());
        }
        typePort(port);

        click("sendSettingsButton");
        // Checked without any wait: the settings must already be locked when the click returns,
        // and they are unlocked again once the upload has ended.
        QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("generalPanel"))->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Send OK !!!!"), 10000);

        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("generalPanel"))->isEnabled());
        QVERIFY(m_messages.isEmpty());
        // The status line belongs to this process and the file to the simulator, so the file may
        // appear a little after "Send OK !!!!".
        QTRY_VERIFY(QFile::exists(frameFile));
        QFile frame(frameFile);
        QVERIFY(frame.open(QIODevice::ReadOnly));
        QCOMPARE(frame.readAll(), frameBytes(m_window->state().frame));
        // size() is the length of the file, not what is left to read. The fixed number also
        // catches a frame that is short on both sides, which the comparison above would accept.
        QCOMPARE(frame.size(), 649);
        // The last reply shows in the speed panel's label as hexadecimal.
        QCOMPARE(m_window->state().lastReplyHex.caption, QStringLiteral("DD "));
    }

    void monitoringPanelDownloadsTheStatistics()
    {
        const QString statistics = m_dir.filePath(QStringLiteral("stats.txt"));
        QFile file(statistics);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One row of six numbers without a line end; its first three columns are what the text box
        // is searched for below.
        file.write("1\t\t5\t\t2\t\t0\t 0\t\t0");
        file.close();
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--statistics-file", statistics});
        QVERIFY(!device.isEmpty());
        typePort(device);

        click("monitorButton");
        QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("monitorPanel"))->isVisible());
        click("portButton");
        auto *toggle = m_window->findChild<QPushButton *>(QStringLiteral("portButton"));
        // The one button both opens and closes the port, so its caption now offers closing, and
        // the port list is locked while the port is open.
        QCOMPARE(toggle->text(), QStringLiteral("关闭串口"));
        QVERIFY(!m_window->findChild<QComboBox *>(QStringLiteral("portList"))->isEnabled());
        click("downloadButton");
        auto *memo = m_window->findChild<QPlainTextEdit *>(QStringLiteral("statisticsText"));
        QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().contains(QStringLiteral("1\t\t5\t\t2")), 5000);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("路数\t\t抽中数")));

        click("closeMonitorButton");
        QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("monitorPanel"))->isVisible());
        // Closing the panel has closed the port as well, without a click on the port button.
        QCOMPARE(toggle->text(), QStringLiteral("打开串口"));
        QVERIFY(m_window->findChild<QComboBox *>(QStringLiteral("portList"))->isEnabled());
        QVERIFY(m_messages.isEmpty());
    }

    // Two downloads through the real port: each keeps every row the
    // controller sent, whatever the lane count says, and is complete; the
    // statistics window's table reads every lane's six numbers through the
    // accessibility tree, and the CSV export holds both downloads.
    void statisticsWindowFollowsTheDownloads_data()
    {
        QTest::addColumn<int>("laneCount"); // the window's
        QTest::addColumn<int>("lanesSent");
        QTest::addColumn<QStringList>("delivery"); // simulator options
        QTest::addColumn<bool>("openedFirst");     // the window opened before the downloads, else after them
        QTest::newRow("sixteen lanes expected, sixteen sent at once") << 16 << 16 << QStringList{} << true;
        QTest::newRow("eight lanes expected, a hundred sent in 64-byte packets 5 ms apart")
            << 8 << 100 << QStringList{"--burst", "64", "--burst-every", "5"} << true;
        QTest::newRow("the window first opened after the downloads") << 16 << 16 << QStringList{} << false;
    }
    void statisticsWindowFollowsTheDownloads()
    {
        QFETCH(int, laneCount);
        QFETCH(int, lanesSent);
        QFETCH(QStringList, delivery);
        QFETCH(bool, openedFirst);
        QByteArray answer;
        // Each column follows its own formula, so swapped columns show up: lane 6 gives 6, 42, 2,
        // 106, 18, 1. Rows are a little over 20 bytes long, so 64-byte packets cut through them.
        for (int lane = 1; lane <= lanesSent; ++lane)
            answer += QStringLiteral("%1\t\t%2\t\t%3\t\t%4\t %5\t\t%6 \r\n")
                          .arg(lane)
                          .arg(lane * 7)
                          .arg(lane % 4)
                          .arg(100 + lane)
                          .arg(lane * 3)
                          .arg(lane % 5)
                          .toLatin1();
        const QString statistics = m_dir.filePath(QStringLiteral("stats.txt"));
        QFile file(statistics);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(answer) == answer.size());
        // Closing flushes the text to the file before the simulator is started on it.
        file.close();
        SimulatorProcess sim;
        const QString device = sim.start(QStringList{"--model", "LD-100", "--statistics-file", statistics} + delivery);
        QVERIFY(!device.isEmpty());
        typePort(device);
        m_window->handle([&] {
            // The list counts from 0 while its texts count from 1: eight lanes are entry 7, and
            // the check below reads "8" back.
            m_window->state().laneCountList.select(laneCount - 1);
            applyLaneCount(m_window->state());
        });
        QCOMPARE(m_window->state().laneCountList.text, QString::number(laneCount));

        click("monitorButton");
        if (openedFirst)
            click("statisticsButton");
        click("portButton");
        // A reference to the window's own history, so the loop sees each download appear in it.
        const StatisticsHistory &downloads = m_window->statisticsHistory();
        for (int download = 1; download <= 2; ++download) {
            click("downloadButton");
            // The second click comes only after the first download has been recorded, so the two
            // requests never overlap.
            QTRY_COMPARE_WITH_TIMEOUT(downloads.downloads().size(), qsizetype(download), 5000);
            QCOMPARE(downloads.downloads().last().end, DownloadEnd::AllLanes);
            QCOMPARE(downloads.downloads().last().rows.size(), lanesSent);
        }
        if (!openedFirst) {
            // Not built until it is first shown; then it shows what came before.
            QVERIFY(!m_window->findChild<StatisticsWindow *>());
            click("statisticsButton");
        }
        StatisticsWindow &stats = m_window->statisticsWindow();
        // In the rows that open this window first, the port and download buttons were clicked
        // while it was open, which a modal window would have blocked.
        QVERIFY(stats.isVisible() && !stats.isModal());
        auto *history = stats.findChild<QListWidget *>(QStringLiteral("statisticsHistory"));
        QCOMPARE(history->count(), 2);
        for (int i = 0; i < history->count(); ++i) {
            // The entry names the lanes received, not the lanes expected: with 8 expected and 100
            // sent it ends in "100路".
            QVERIFY2(history->item(i)->text().endsWith(QStringLiteral("%1路").arg(lanesSent)),
                     qPrintable(history->item(i)->text()));
        }
        // The text box shows what arrived, as it arrived.
        const auto words = [](const QString &text) {
            return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        };
        // Two downloads were made but the text is expected once, because each request starts the
        // box afresh. Comparing words ignores how many blanks separate the numbers.
        QCOMPARE(words(m_window->findChild<QPlainTextEdit *>(QStringLiteral("statisticsText"))->toPlainText()),
                 words(DownloadHeader() + QString::fromLatin1(answer)));

        auto *table = stats.findChild<QTableWidget *>(QStringLiteral("statisticsTable"));
        const QList<QStringList> cells = accessibleCells(table);
        QCOMPARE(cells.size(), lanesSent + 1); // and the totals row
        for (int lane = 1; lane <= lanesSent; ++lane) {
            // Lane n is line n - 1 of the answer; the carriage return left at its end counts as
            // white space and drops out.
            const QStringList six = QString::fromLatin1(answer.split('\n').at(lane - 1))
                                        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            QCOMPARE(cells.at(lane - 1).mid(0, 6), six);
        }

        m_saveAs = m_dir.filePath(QStringLiteral("statistics.csv"));
        click("exportCsvButton");
        QFile csv(*m_saveAs);
        // Opened without a wait, so the export has to be complete by the time the click returns.
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file starts with the three-byte UTF-8 byte order mark, which is cut off before the
        // text is split into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u'\n', Qt::SkipEmptyParts);
        // A heading and one line per lane for each download: 33 lines for 16 lanes, 201 for 100.
        QCOMPARE(lines.size(), 1 + 2 * lanesSent);
        // A line holds a time with its UTC offset, the port, the six numbers and the word for a
        // complete download. The device path is escaped because it may contain characters that
        // mean something in a pattern.
        const QRegularExpression row(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d,%1(,\\d+){6},%2$")
                .arg(QRegularExpression::escape(device), QStringLiteral("完整")));
        for (const QString &line : lines.mid(1))
            QVERIFY2(row.match(line).hasMatch(), qPrintable(line));
        QVERIFY(m_messages.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates before running the tests. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowLinkTest)
#include "MainWindowLinkTest.moc"
