// The window's ledger against the controller simulator and a real SQLite
// file: what the window downloads and sends is read back by the ledger's own
// code once the window has gone, and a file that is no ledger leaves the
// window working and the file as it was.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AccessibleTable.h"
#include "CtlProcess.h"
#include "SimulatorProcess.h"
#include "app/MachineNameDialog.h"
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerFileChoice.h"
#include "link/StatisticsHistory.h"
#include "prize/LaneCount.h"

using namespace ld;

class WindowLedgerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_userData;
    QTemporaryDir m_userConfig;
    QList<MessageBoxRequest> m_messages;
    std::optional<QString> m_saveAs; // what the file dialog answers
    std::unique_ptr<MainWindow> m_window;

    QString status() { return m_window->findChild<QLabel *>(QStringLiteral("statusLine"))->text(); }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void openWindow()
    {
        ShellHooks hooks;
        hooks.message = [this](const MessageBoxRequest &m) { m_messages << m; };
        hooks.exit = [](int) {};
        hooks.saveFileName = [this](const FileDialogRequest &) { return m_saveAs; };
        m_window = std::make_unique<MainWindow>(hooks);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void typePort(const QString &device)
    {
        auto *port = m_window->findChild<QComboBox *>(QStringLiteral("portList"));
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), device);
        QCOMPARE(m_window->state().portList.text, device);
    }
    void download(int expected)
    {
        m_window->handle([&] {
            m_window->state().laneCountList.select(1); // two lanes
            applyLaneCount(m_window->state());
        });
        if (!m_window->findChild<QWidget *>(QStringLiteral("monitorPanel"))->isVisible())
            click("monitorButton");
        if (!m_window->state().fx.isLinkOpen())
            click("portButton");
        click("downloadButton");
        QTRY_COMPARE_WITH_TIMEOUT(m_window->statisticsHistory().downloads().size(), qsizetype(expected), 5000);
    }
    QString writeStatistics()
    {
        const QString statistics = m_dir.filePath(QStringLiteral("stats.txt"));
        QFile file(statistics);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("1\t\t5\t\t2\t\t100\t 4\t\t3 \r\n2\t\t9\t\t1\t\t0\t 0\t\t0 \r\n");
        return statistics;
    }
    void upload()
    {
        click("sendSettingsButton");
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Send OK !!!!"), 10000);
    }
    // The question for a machine's name, once it shows.
    MachineNameDialog *machineQuestion(int timeoutMs = 5000)
    {
        MachineNameDialog *shown = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (MachineNameDialog *dialog : m_window->findChildren<MachineNameDialog *>()) {
                    if (dialog->isVisible())
                        shown = dialog;
                }
                return shown != nullptr;
            },
            timeoutMs);
        return shown;
    }
    // Types the name (nothing: the port's stays) and ends the question with the key.
    void answerMachineQuestion(const QString &typed = {}, Qt::Key key = Qt::Key_Return)
    {
        QPointer<MachineNameDialog> dialog = machineQuestion();
        QVERIFY(dialog);
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("machineNameField"));
        QVERIFY(field && field->hasFocus());
        if (!typed.isEmpty())
            field->insert(typed); // as an input method does; it replaces the selection
        QTest::keyClick(field, key);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }
    QString machineShown()
    {
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("machineName"));
        return label->isVisible() ? label->text() : QStringLiteral("(hidden)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_userConfig.path()));
    }
    void init()
    {
        m_messages.clear();
        m_saveAs.reset();
        QFile::remove(LedgerFileChoice::defaultLocation());
        for (const char *end : {"", "-wal", "-shm"})
            QFile::remove(Ledger::defaultPath() + QLatin1String(end));
    }
    void cleanup() { m_window.reset(); }

    void downloadAndUploadReachTheLedger()
    {
        const QString statistics = writeStatistics();
        const QString frameFile = m_dir.filePath(QStringLiteral("frame.bin"));
        SimulatorProcess sim;
        const QString device
            = sim.start({"--model", "LD-100", "--statistics-file", statistics, "--frame-out", frameFile});
        QVERIFY(!device.isEmpty());
        openWindow();
        typePort(device);
        upload();
        answerMachineQuestion();
        download(1);
        QVERIFY(m_messages.isEmpty());
        // The machine shows what was last sent to it, and how that ended.
        click("statisticsButton");
        StatisticsWindow &stats = m_window->statisticsWindow();
        auto *machines = stats.findChild<QComboBox *>(QStringLiteral("machineFilter"));
        QTRY_VERIFY(machines->findText(device) > 0);
        machines->setCurrentIndex(machines->findText(device));
        auto *lastSent = stats.findChild<QLabel *>(QStringLiteral("lastSent"));
        QVERIFY(lastSent && lastSent->isVisible());
        QVERIFY2(QRegularExpression(QStringLiteral("^最后发送：\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d（Sent）$"))
                     .match(lastSent->text())
                     .hasMatch(),
                 qPrintable(lastSent->text()));
        // Closing the window writes what is still queued.
        m_window.reset();

        Ledger ledger;
        QCOMPARE(ledger.open(Ledger::defaultPath()), LedgerStatus::Open);
        const QList<LedgerDownload> downloads = ledger.downloads();
        QCOMPARE(downloads.size(), 1);
        const LedgerDownload &d = downloads.first();
        QCOMPARE(d.port, device);
        QCOMPARE(d.machine, device); // a connection without a serial number is known by its port
        QCOMPARE(d.model, QStringLiteral("LD-100"));
        QVERIFY(d.complete);
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows.at(0).values, (std::array<qint64, 6>{1, 5, 2, 100, 4, 3}));
        QCOMPARE(d.rows.at(1).values, (std::array<qint64, 6>{2, 9, 1, 0, 0, 0}));

        const QList<LedgerUpload> uploads = ledger.uploads();
        QCOMPARE(uploads.size(), 1);
        const UploadEntry &u = uploads.first().entry;
        QCOMPARE(uploads.first().port, device);
        QCOMPARE(u.end, QStringLiteral("Sent"));
        QCOMPARE(u.model, QStringLiteral("LD-100"));
        // The frame kept is the one the controller received.
        QFile frame(frameFile);
        QVERIFY(frame.open(QIODevice::ReadOnly));
        QCOMPARE(u.frame, frame.readAll());
        QVERIFY2(u.document.contains("[Config]"), u.document.left(200).constData());
        QVERIFY(d.time <= u.time.addSecs(60) && u.time <= d.time);
    }

    // A second run shows the first run's download of the same machine, and
    // the change column of a new download counts from it.
    void earlierRunsShowAfterARestart()
    {
        SimulatorProcess sim; // one controller on one port for both runs
        const QString device = sim.start({"--model", "LD-100", "--statistics-file", writeStatistics()});
        QVERIFY(!device.isEmpty());
        openWindow();
        typePort(device);
        download(1);
        answerMachineQuestion();
        m_window.reset();

        openWindow();
        typePort(device);
        click("monitorButton");
        click("statisticsButton");
        StatisticsWindow &stats = m_window->statisticsWindow();
        auto *machines = stats.findChild<QComboBox *>(QStringLiteral("machineFilter"));
        auto *list = stats.findChild<QListWidget *>(QStringLiteral("statisticsHistory"));
        auto *table = stats.findChild<QTableWidget *>(QStringLiteral("statisticsTable"));
        QVERIFY(machines && machines->isVisible());
        QTRY_VERIFY(machines->findText(device) > 0);
        QCOMPARE(list->count(), 0); // this run has downloaded nothing yet
        machines->setCurrentIndex(machines->findText(device));
        QTRY_COMPARE(list->count(), 1);
        QVERIFY2(list->item(0)->text().contains(device), qPrintable(list->item(0)->text()));
        QCOMPARE(accessibleCells(table).at(0).mid(0, 6), (QStringList{"1", "5", "2", "100", "4", "3"}));

        download(1);
        QTRY_COMPARE(list->count(), 2);
        // The same counts again: no change from the first run's download.
        QCOMPARE(accessibleCells(table).at(0).mid(7), (QStringList{"0", "0"}));
        list->setCurrentRow(0);
        QCOMPARE(accessibleCells(table).at(0).mid(7), (QStringList{"—", "—"}));
        // This run alone holds one download.
        machines->setCurrentIndex(0);
        QCOMPARE(list->count(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    // The first use of a connection the ledger does not know asks for the
    // machine's name, the port's standing in the field; the name shows beside
    // the port, is asked once, outlives a restart, and lamp-draw-ctl records
    // under it.
    void firstUseNamesTheMachine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name"); // empty: the port's
        QTest::newRow("Enter takes the port's name") << QString() << int(Qt::Key_Return) << QString();
        QTest::newRow("a name typed replaces the port's")
            << QStringLiteral("入口 3号机") << int(Qt::Key_Return) << QStringLiteral("入口 3号机");
        QTest::newRow("Escape keeps the port's name")
            << QStringLiteral("入口 3号机") << int(Qt::Key_Escape) << QString();
    }
    void firstUseNamesTheMachine()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, name);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100", "--statistics-file", writeStatistics()});
        QVERIFY(!device.isEmpty());
        if (name.isEmpty())
            name = device;
        openWindow();
        typePort(device);
        QCOMPARE(machineShown(), QString()); // not known yet
        click("monitorButton");
        click("statisticsButton");
        StatisticsWindow &statisticsWindow = m_window->statisticsWindow();

        click("sendSettingsButton");
        MachineNameDialog *question = machineQuestion();
        QVERIFY(question);
        auto *field = question->findChild<QLineEdit *>(QStringLiteral("machineNameField"));
        QCOMPARE(field->text(), device);
        QCOMPARE(field->selectedText(), device);
        // The exchange goes on meanwhile; what it records waits for the name.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Send OK !!!!"), 10000);
        answerMachineQuestion(typed, Qt::Key(key));
        QTRY_COMPARE(machineShown(), QStringLiteral("机器：") + name);
        // The statistics window, open all along, lists the machine once it is
        // named, with the upload just recorded.
        auto *machines = statisticsWindow.findChild<QComboBox *>(QStringLiteral("machineFilter"));
        QTRY_VERIFY(machines->findText(name) > 0);
        machines->setCurrentIndex(machines->findText(name));
        auto *lastSent = statisticsWindow.findChild<QLabel *>(QStringLiteral("lastSent"));
        QTRY_VERIFY2(lastSent->text().endsWith(QStringLiteral("（Sent）")), qPrintable(lastSent->text()));

        upload();
        download(1);
        QCOMPARE(machineQuestion(200), nullptr); // asked once
        m_window.reset();

        openWindow();
        typePort(device);
        QTRY_COMPARE(machineShown(), QStringLiteral("机器：") + name);
        upload();
        QCOMPARE(machineQuestion(200), nullptr);
        m_window.reset();

        const CtlResult stats = runCtl({"stats", "--port", device});
        QVERIFY2(stats.finished && stats.exitCode == 0, qPrintable(stats.err));
        Ledger ledger;
        QCOMPARE(ledger.open(Ledger::defaultPath()), LedgerStatus::Open);
        QCOMPARE(ledger.machines().size(), 1);
        QCOMPARE(ledger.machines().first().name, name);
        QCOMPARE(ledger.uploads().size(), 3);
        QCOMPARE(ledger.downloads().size(), 2); // the window's and lamp-draw-ctl's
        for (const LedgerUpload &u : ledger.uploads())
            QCOMPARE(u.machine, name);
        for (const LedgerDownload &d : ledger.downloads())
            QCOMPARE(d.machine, name);
    }

    // Another ledger file chosen in the window is used at once and after a
    // restart; the default file gets nothing.
    void chosenLedgerFileOutlivesARestart()
    {
        const QString other = m_dir.filePath(QStringLiteral("venue ledger.sqlite"));
        QFile::remove(other);
        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        openWindow();
        m_saveAs = other;
        auto *choose = m_window->findChild<QAction *>(QStringLiteral("chooseLedgerFile"));
        QVERIFY(choose);
        choose->trigger();
        QTRY_VERIFY(status().contains(QDir::toNativeSeparators(other)));
        typePort(device);
        upload();
        answerMachineQuestion(QStringLiteral("入口 3号机"));
        m_window.reset();

        openWindow();
        typePort(device);
        // The chosen ledger knows the machine: no question.
        QTRY_COMPARE(machineShown(), QStringLiteral("机器：入口 3号机"));
        upload();
        QCOMPARE(machineQuestion(200), nullptr);
        m_window.reset();

        Ledger chosen;
        QCOMPARE(chosen.open(other), LedgerStatus::Open);
        QCOMPARE(chosen.uploads().size(), 2);
        QCOMPARE(chosen.uploads().last().machine, QStringLiteral("入口 3号机"));
        Ledger standard;
        QCOMPARE(standard.open(Ledger::defaultPath()), LedgerStatus::Open);
        QCOMPARE(standard.uploads().size(), 0);
    }

    // A file that is no ledger: the status line names it, uploads go on, and
    // the file is left byte for byte as it was.
    void refusedLedgerLeavesTheWindowWorking()
    {
        const QByteArray foreign = "lane,wins\r\n1,5\r\n";
        QVERIFY(QDir().mkpath(QFileInfo(Ledger::defaultPath()).absolutePath()));
        QFile file(Ledger::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(foreign) == foreign.size());
        file.close();

        SimulatorProcess sim;
        const QString device = sim.start({"--model", "LD-100"});
        QVERIFY(!device.isEmpty());
        openWindow();
        QTRY_VERIFY(status().contains(QDir::toNativeSeparators(Ledger::defaultPath())));
        QVERIFY2(status().startsWith(QStringLiteral("账本未记录")), qPrintable(status()));
        typePort(device);
        upload();
        QVERIFY(m_messages.isEmpty());
        m_window.reset();

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), foreign);
    }
};

QTEST_MAIN(WindowLedgerTest)
#include "WindowLedgerTest.moc"
