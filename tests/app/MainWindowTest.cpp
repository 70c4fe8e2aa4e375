#include <QTest>

#include "FaultyFileStore.h"
#include "TestShellHooks.h"

#include "StartedForm.h"
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTimer>

#include "runtime/LinkRuntime.h"
#include "runtime/NetworkLinkAdapter.h"
#include "runtime/SerialLinkAdapter.h"
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"
#include "link/PortControl.h"
#include "prize/LaneCount.h"

using namespace ld;

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<MessageBoxRequest> m_messages;
    std::function<void()> m_whileTheBoxIsUp;
    FaultyFileStore m_files; // outlives the window that may point at it
    std::unique_ptr<MainWindow> m_window;

    ShellHooks hooks()
    {
        return testShellHooks([this](const MessageBoxRequest &m) {
            m_messages << m;
            if (m_whileTheBoxIsUp)
                m_whileTheBoxIsUp();
        });
    }
    QComboBox *combo(const QString &name) { return m_window->findChild<QComboBox *>(name); }
    QString recentPortsFile() const { return m_dir.filePath(QStringLiteral("RecentNetworkPorts.txt")); }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What an assistive tool reaches to give a field its value: an edit
    // itself, or the edit field of an editable list.
    QAccessibleInterface *accessibleValueField(const QString &name)
    {
        QWidget *widget = m_window->findChild<QWidget *>(name);
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(widget);
        if (field && qobject_cast<QComboBox *>(widget))
            field = field->child(1);
        return field;
    }
    // The memo as the widget shows it: one line break for CR LF, CR or LF.
    static QString shownAsLines(QString text)
    {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    }

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("Config.ini")));
        m_messages.clear();
        m_whileTheBoxIsUp = nullptr;
        QFile::remove(recentPortsFile());
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->setRecentPortsFile(recentPortsFile());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void opensAt680By526WithTheGreeting()
    {
        QCOMPARE(m_window->frameGeometry().size(), QSize(680, 526));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VK-抽奖控制器设置软件v2.0"));
        auto *status = m_window->findChild<QLabel *>(QStringLiteral("statusLine"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("欢迎使用可编程抽奖控制器"));
        QVERIFY(status->isVisible());
        QVERIFY(m_messages.isEmpty());
    }

    // What the core knows and the window shows beside its controls: that
    // statistics are requested with the panel closed (the link light's tip),
    // and what the system says of each port (beside its name in the list).
    void hintsBesideTheControls()
    {
        auto *light = m_window->findChild<QWidget *>(QStringLiteral("linkLight"));
        QVERIFY(light->toolTip().isEmpty());
        m_window->handle([&] { m_window->state().autoDownload.checked = true; });
        QCOMPARE(light->toolTip(), QStringLiteral("自动下载已开启：每10秒请求一次实时数据"));
        click("monitorButton");
        QVERIFY(light->toolTip().isEmpty()); // the panel itself shows the tick

        const QString ch340 = QStringLiteral("USB-Serial CH340 [USB 1a86:7523]");
        m_window->handle([&] {
            MainForm &f = m_window->state();
            f.portList.items = QStringList{"ttyS0", "ttyUSB0"};
            f.portDetails = QStringList{QString(), ch340};
            f.portList.select(1);
        });
        QComboBox *ports = combo(QStringLiteral("portList"));
        QCOMPARE(ports->itemText(1), QStringLiteral("ttyUSB0")); // the name alone is chosen and stored
        QCOMPARE(ports->itemData(1, Qt::UserRole).toString(), ch340);
        QCOMPARE(ports->toolTip(), ch340);
        QCOMPARE(ports->currentText(), QStringLiteral("ttyUSB0"));
    }

    // Start-up lists no port, so that the system's scan never holds back the
    // first paint; the list is filled on the next turn of the event loop,
    // with the stored port still the chosen one.
    void portsAreListedOnceTheWindowHasAppeared()
    {
        const QStringList system = SerialLinkAdapter().availablePorts();
        if (system.isEmpty())
            QSKIP("the system lists no serial port");
        m_window.reset();
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->findChild<QTimer *>(QStringLiteral("portPollTimer"))->stop(); // only the first paint lists
        m_window->show();
        QTRY_COMPARE(m_window->state().portList.items, system);
        QCOMPARE(combo(QStringLiteral("portList"))->count(), system.size());
        // A first start's default port where the system has it, else the first one it lists.
        const QString chosen = system.contains(QStringLiteral("COM1")) ? QStringLiteral("COM1") : system.first();
        QCOMPARE(combo(QStringLiteral("portList"))->currentText(), chosen);
    }

    // Only start-up is spared the scan: a refresh before the window has been
    // painted lists the system's ports at once.
    void refreshBeforeTheFirstPaintListsThePorts()
    {
        const QStringList system = SerialLinkAdapter().availablePorts();
        if (system.isEmpty())
            QSKIP("the system lists no serial port");
        m_window.reset();
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->show(); // shown, not yet painted: that waits for the event loop
        click("refreshPortsButton");
        QCOMPARE(m_window->state().portList.items, system);
    }

    void everyControlCarriesItsNameAndLabel()
    {
        MainForm &f = m_window->state();
        for (auto it = f.comboBoxes().cbegin(); it != f.comboBoxes().cend(); ++it) {
            auto *w = combo(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.edits().cbegin(); it != f.edits().cend(); ++it) {
            auto *w = m_window->findChild<QLineEdit *>(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.checkBoxes().cbegin(); it != f.checkBoxes().cend(); ++it) {
            auto *w = m_window->findChild<QCheckBox *>(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.widgets().cbegin(); it != f.widgets().cend(); ++it)
            QVERIFY2(m_window->findChild<QWidget *>(it.key()), qPrintable(it.key()));
        QCOMPARE(combo(QStringLiteral("mode3.redSum"))->accessibleName(), QStringLiteral("模式3 红球总数"));
        for (const char *name : {"offlineFileButton",
                                 "refreshPortsButton",
                                 "saveSettingsButton",
                                 "loadSettingsButton",
                                 "simulateButton",
                                 "clearDataButton",
                                 "sendSettingsButton",
                                 "prizeHelpButton",
                                 "generalHelpButton",
                                 "speedHelpButton",
                                 "defaultSpeedButton",
                                 "fastSpeedButton",
                                 "slowSpeedButton",
                                 "monitorButton",
                                 "downloadButton",
                                 "closeMonitorButton",
                                 "portButton",
                                 "sendTicketSettingsButton",
                                 "loadTicketSettingsButton",
                                 "saveTicketSettingsButton",
                                 "advancedButton",
                                 "passwordButton",
                                 "prizeGrid",
                                 "gridEditor",
                                 "statisticsText",
                                 "linkLight",
                                 "uploadProgress"})
            QVERIFY2(m_window->findChild<QWidget *>(QLatin1String(name)), name);
    }

    void programSetValuesRunNoHandlerButTheOperatorsChoiceDoes()
    {
        MainForm &f = m_window->state();
        const QStringList keysBefore = f.remoteKeys[0].items;
        const int rowsBefore = f.prizeGrid.rowCount;

        f.laneCountList.select(19); // from code
        m_window->syncFromState();
        QCOMPARE(combo(QStringLiteral("laneCountList"))->currentText(), QStringLiteral("20"));
        QCOMPARE(f.remoteKeys[0].items, keysBefore);
        QCOMPARE(f.prizeGrid.rowCount, rowsBefore);

        QComboBox *laneCount = combo(QStringLiteral("laneCountList"));
        laneCount->setFocus();
        QTest::keyClick(laneCount, Qt::Key_Down); // the operator picks the next entry
        QCOMPARE(f.laneCountList.text, QStringLiteral("21"));
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 21));
        QCOMPARE(f.prizeGrid.rowCount, 22);
        QCOMPARE(combo(QStringLiteral("remoteKey2_3"))->count(), 21);
    }

    void typingTheLaneCountRunsTheHandlerOnEveryEdit()
    {
        MainForm &f = m_window->state();
        QComboBox *laneCount = combo(QStringLiteral("laneCountList"));
        laneCount->setFocus();
        laneCount->lineEdit()->selectAll();
        QTest::keyClicks(laneCount->lineEdit(), QStringLiteral("20"));
        QCOMPARE(f.laneCountList.text, QStringLiteral("20"));
        QCOMPARE(f.laneCountList.itemIndex, 19);
        QCOMPARE(f.remoteKeys[11].items, numbers(1, 20));
        QCOMPARE(laneCount->lineEdit()->text(), QStringLiteral("20"));
        QVERIFY(m_messages.isEmpty());
    }

    void typedEntryTextSelectsNoEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressEnter"); // else the focus leaves
        QTest::newRow("model, then Enter") << "modelList"
                                           << "LD-14" << true;
        QTest::newRow("model, then the focus leaves") << "modelList"
                                                      << "LD-14" << false;
        QTest::newRow("idle effect, then Enter") << "idleEffect"
                                                 << "全灯灭" << true;
        QTest::newRow("power-loss memory, then the focus leaves") << "powerLossSave"
                                                                  << "关闭" << false;
    }
    void typedEntryTextSelectsNoEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, pressEnter);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        ComboBoxState &state = *m_window->state().comboBox(name);
        QComboBox *list = combo(name);
        list->setFocus();
        list->lineEdit()->selectAll();
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, list->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(state.text, typed);
        QCOMPARE(state.itemIndex, -1);

        if (pressEnter)
            QTest::keyClick(list, Qt::Key_Return);
        else
            combo(QStringLiteral("powerOnEffect"))->setFocus();
        QCOMPARE(state.itemIndex, -1); // typed, not picked
        QCOMPARE(state.text, typed);
        QCOMPARE(list->currentIndex(), -1);
    }

    void flagsAreNamedByTheirCaptionOfTheModel()
    {
        QComboBox *model = combo(QStringLiteral("modelList"));
        model->setCurrentIndex(3); // LD-16_MP3: the second caption set
        emit model->activated(3);
        for (const char *name :
             {"powerOnSound", "startSound", "stepSound", "winSound", "advertSound", "displayOffOrBuzzer"}) {
            auto *flag = m_window->findChild<QCheckBox *>(QLatin1String(name));
            QCOMPARE(flag->text(), m_window->state().checkBox(QLatin1String(name))->caption);
            QCOMPARE(flag->accessibleName(), flag->text());
        }
    }

    // A pick sets the list's text and then its position: one change, one run
    // of its handler.
    void pickingAnEntryRunsItsHandlerOnce()
    {
        MainForm &f = m_window->state();
        f.laneCountList.setText(QStringLiteral("4o")); // each run of the model change reports it
        m_window->syncFromState();
        QComboBox *model = combo(QStringLiteral("modelList"));
        model->setFocus();
        QTest::keyClick(model, Qt::Key_Down);
        QCOMPARE(f.modelList.itemIndex, 1);
        QCOMPARE(m_messages.size(), 1);
    }

    // The list opens on the entries the state holds now, also after they
    // changed, and a click in it is the operator's pick.
    void pickingFromTheOpenedList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::newRow("model") << QStringLiteral("modelList") << 2;
        QTest::newRow("ticket count") << QStringLiteral("mode3.redOut") << 3;
        QTest::newRow("remote key") << QStringLiteral("remoteKey2_3") << 1;
        QTest::newRow("lane count") << QStringLiteral("laneCountList") << 7;
    }
    void pickingFromTheOpenedList()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        MainForm &f = m_window->state();
        QComboBox *laneCount = combo(QStringLiteral("laneCountList"));
        laneCount->setFocus();
        QTest::keyClick(laneCount, Qt::Key_Down); // one lane more: the lane lists are rebuilt (1, 2)
        QComboBox *box = combo(name);
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        QStringList shown;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            shown << list->model()->index(i, 0).data().toString();
        QCOMPARE(shown, f.comboBox(name)->items);
        QVERIFY2(row < shown.size(), qPrintable(shown.join(u',')));

        const QRect entry = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(f.comboBox(name)->itemIndex, row);
        QCOMPARE(f.comboBox(name)->text, shown.at(row));
        QCOMPARE(box->lineEdit()->text(), shown.at(row));
    }

    void ticketCountChangeRebuildsTheLaneLists()
    {
        MainForm &f = m_window->state();
        f.laneCountList.select(4);
        m_window->syncFromState();
        QComboBox *count = combo(QStringLiteral("mode3.redOut"));
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Down);
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 5));
    }

    void leavingTheResetTotalNormalisesIt()
    {
        QComboBox *total = combo(QStringLiteral("resetTotalList"));
        total->setFocus();
        total->lineEdit()->selectAll();
        QTest::keyClicks(total->lineEdit(), QStringLiteral("70000"));
        QCOMPARE(m_window->state().resetTotalList.text, QStringLiteral("70000"));
        combo(QStringLiteral("powerOnEffect"))->setFocus(); // focus leaves
        QCOMPARE(m_window->state().resetTotalList.text, QStringLiteral("65535"));
        QCOMPARE(total->currentText(), QStringLiteral("65535"));
    }

    void aBadLaneCountIsReportedAndTheWindowGoesOn()
    {
        QComboBox *laneCount = combo(QStringLiteral("laneCountList"));
        laneCount->setFocus();
        laneCount->lineEdit()->selectAll();
        QTest::keyClicks(laneCount->lineEdit(), QStringLiteral("x"));
        QCOMPARE(m_messages.size(), 1);
        // The operator's message, in the window's language, not the exception's English text.
        QCOMPARE(m_messages.first().text, QStringLiteral("“抽奖路数:”的值 'x' 不是有效的整数"));
        QVERIFY(m_messages.first().text.contains(QStringLiteral("抽奖路数")));
        QVERIFY(m_window->isVisible());
        QCOMPARE(laneCount->lineEdit()->text(), QStringLiteral("x"));
    }

    void anchoredPanelsFollowTheWindowHeight()
    {
        auto *general = m_window->findChild<QWidget *>(QStringLiteral("generalPanel"));
        auto *grid = m_window->findChild<QWidget *>(QStringLiteral("prizeGrid"));
        const int generalBefore = general->height(), gridBefore = grid->height();
        const int widthBefore = general->width();
        m_window->resize(m_window->width(), m_window->height() + 100);
        QTRY_COMPARE(general->height(), generalBefore + 100);
        QCOMPARE(grid->height(), gridBefore + 100);
        QCOMPARE(general->width(), widthBefore);
        QCOMPARE(general->height() - (MainWindow::DesignClientHeight - 84 - 8),
                 m_window->height() - MainWindow::DesignClientHeight);
    }

    void closingTheWindowKeepsTheWorkingState()
    {
        QComboBox *laneCount = combo(QStringLiteral("laneCountList"));
        laneCount->setFocus();
        QTest::keyClick(laneCount, Qt::Key_Down);
        QTest::keyClick(laneCount, Qt::Key_Down);
        QCOMPARE(m_window->state().laneCountList.text, QStringLiteral("3")); // list position 2
        QVERIFY(m_window->close());
        QVERIFY(!m_window->isVisible());
        QFile config(m_dir.filePath(QStringLiteral("Config.ini")));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray written = config.readAll();
        QVERIFY2(written.contains("ComboBox_Num=2\r\n"), written.constData());
    }

    // Closing ends the event loop, not the process (this test goes on after
    // it): main() returns -1 when Config.ini could not be written, after the
    // box, and 0 when it was.
    void closingEndsTheEventLoopWithTheSaveStatus_data()
    {
        QTest::addColumn<bool>("failWrites");
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << false << 0;
        QTest::newRow("write fails") << true << -1;
    }
    void closingEndsTheEventLoopWithTheSaveStatus()
    {
        QFETCH(bool, failWrites);
        QFETCH(int, status);
        ShellHooks shellOwnExit = hooks();
        shellOwnExit.exit = nullptr;
        m_window.reset(); // the fixture's window would hold Config.ini: this one would not save
        m_window = std::make_unique<MainWindow>(shellOwnExit);
        m_files.failWrites = failWrites;
        m_window->state().files = &m_files;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_messages.clear();
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Config.ini"))));

        QTimer::singleShot(0, m_window.get(), [this] { m_window->close(); });
        QTimer hung; // a loop that never ends fails the test instead of hanging it
        hung.setSingleShot(true);
        connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1234); });
        hung.start(10000);
        const int loopStatus = QCoreApplication::exec();
        // Closing the last window inside the loop also posted a Quit; the
        // tests after this one must not receive it.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QCOMPARE(loopStatus, status);
        QCOMPARE(m_window->exitStatus(), failWrites ? std::optional<int>(status) : std::nullopt);
        QVERIFY(!m_window->isVisible());
        if (failWrites) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages.first().text.split(u'\n').first(), QStringLiteral("写入配置文件config.ini失败!"));
        } else {
            QVERIFY(m_messages.isEmpty());
            QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("Config.ini"))));
        }
    }

    // The simulation writes its report to the status line, then opens the
    // box: while the box is up, the window shows this run's report.
    void statusLineIsCurrentWhileTheBoxIsUp()
    {
        MainForm &f = m_window->state();
        f.laneCountList.select(1); // two lanes
        f.resetTotalList.setText(QStringLiteral("4"));
        for (int c = 1; c <= 3; ++c)
            f.prize.column(c).fill(0);
        f.prize.winTotal[1] = 2;
        f.prize.releaseInterval[2] = 1;
        m_window->syncFromState();
        auto *status = m_window->findChild<QLabel *>(QStringLiteral("statusLine"));
        QStringList shownUnderTheBox;
        m_whileTheBoxIsUp = [&] { shownUnderTheBox << status->text(); };

        click("simulateButton");
        click("simulateButton"); // the rotation goes on: this run fails
        QCOMPARE(shownUnderTheBox,
                 (QStringList{QStringLiteral("OK！共模拟次数：4"), QStringLiteral("模拟抽奖报错! 共抽次数：3")}));
    }

    // A serial device server's line is typed into the chooser: it opens, and
    // the list keeps it after the system's ports once the port is closed and
    // the list refreshed.
    void typedNetworkPortOpensAndStaysListed()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QString name = QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
        QComboBox *ports = combo(QStringLiteral("portList"));
        QVERIFY(ports->isEditable());
        ports->lineEdit()->selectAll();
        QTest::keyClicks(ports->lineEdit(), name);
        QCOMPARE(m_window->state().portList.text, name);
        click("monitorButton");
        click("portButton");
        QVERIFY(m_window->state().portHeldOpen);
        QTRY_VERIFY(server.hasPendingConnections());
        QTRY_VERIFY(m_window->state().portOpening == PortOpening::None);
        click("portButton");
        QVERIFY(!m_window->state().portHeldOpen);
        click("refreshPortsButton");
        QCOMPARE(ports->count(), m_window->state().portList.items.size());
        QCOMPARE(ports->itemText(ports->count() - 1), name);
        QCOMPARE(m_window->state().portList.items.last(), name);
    }

    // The network ports opened stay in the chooser after a restart, newest
    // first and each once, though Config.ini keeps only the one chosen last.
    void openedNetworkPortsSurviveARestart()
    {
        QTcpServer first, second;
        QVERIFY(first.listen(QHostAddress::LocalHost, 0));
        QVERIFY(second.listen(QHostAddress::LocalHost, 0));
        const QString firstName = QStringLiteral("tcp://127.0.0.1:%1").arg(first.serverPort());
        const QString secondName = QStringLiteral("tcp://127.0.0.1:%1").arg(second.serverPort());
        click("monitorButton");
        for (const QString &name : {firstName, secondName, firstName}) {
            QComboBox *ports = combo(QStringLiteral("portList"));
            ports->lineEdit()->selectAll();
            QTest::keyClicks(ports->lineEdit(), name);
            click("portButton");
            QTRY_VERIFY(m_window->state().portOpening == PortOpening::None);
            QVERIFY2(m_window->linkRuntime().adapter().isOpen(), qPrintable(name));
            click("portButton");
        }
        const auto networkPorts = [this] {
            QStringList shown;
            QComboBox *ports = combo(QStringLiteral("portList"));
            for (int i = 0; i < ports->count(); ++i) {
                if (isNetworkPortName(ports->itemText(i)))
                    shown << ports->itemText(i);
            }
            return shown;
        };
        QCOMPARE(networkPorts(), (QStringList{firstName, secondName}));

        QVERIFY(m_window->close()); // writes Config.ini
        m_window.reset();
        QFile config(m_dir.filePath(QStringLiteral("Config.ini")));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray written = config.readAll();
        QVERIFY2(written.contains(firstName.toUtf8()), written.constData());
        QVERIFY(!written.contains(secondName.toUtf8()));
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->setRecentPortsFile(recentPortsFile());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(networkPorts(), (QStringList{firstName, secondName}));
        QCOMPARE(m_window->state().portList.text, firstName);
        QVERIFY(m_messages.isEmpty());
    }

    // A network port takes up to its limit to connect and negotiate: the
    // window keeps turning its event loop meanwhile (it paints, a click
    // reaches it), and a server that never negotiates ends the upload with
    // the reason within the limit.
    void uploadWaitsForANetworkPortWithoutFreezing()
    {
        QTcpServer server; // accepts, never answers the negotiation
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QString name = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort());
        QComboBox *ports = combo(QStringLiteral("portList"));
        ports->lineEdit()->selectAll();
        QTest::keyClicks(ports->lineEdit(), name);

        int turns = 0;
        QTimer turn;
        turn.setInterval(50);
        connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
        turn.start();
        QElapsedTimer since;
        since.start();
        click("sendSettingsButton");
        QVERIFY(m_messages.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), NetworkLinkAdapter::ConnectTimeoutMs + 2000);
        const qint64 took = since.elapsed();
        QVERIFY2(took < NetworkLinkAdapter::ConnectTimeoutMs + 2000, qPrintable(QString::number(took)));
        // Half the ticks a free loop gives is plenty to tell it from a frozen one (none).
        QVERIFY2(turns >= took / 50 / 2, qPrintable(QStringLiteral("%1 turns in %2 ms").arg(turns).arg(took)));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().text.contains(name), qPrintable(m_messages.first().text));
        QVERIFY(m_messages.first().text.contains(QStringLiteral("服务器在 5 秒内没有回答 RFC 2217 的线路设置")));
        QVERIFY(m_window->state().upload.result);
        QCOMPARE(m_window->state().upload.result->end, UploadEnd::PortNotOpened);
        QVERIFY(!m_window->linkRuntime().adapter().isOpen());
    }

    // The port button's second click while a network port still connects
    // cancels it: the connection goes, and nothing of it comes back later.
    void closingAConnectingPortLeavesNothingPending()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QString name = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort());
        QComboBox *ports = combo(QStringLiteral("portList"));
        ports->lineEdit()->selectAll();
        QTest::keyClicks(ports->lineEdit(), name);
        click("monitorButton");
        click("portButton");
        QVERIFY(m_window->state().portHeldOpen);
        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *peer = server.nextPendingConnection();
        click("portButton");
        QVERIFY(!m_window->state().portHeldOpen);
        QVERIFY(m_window->state().portOpening == PortOpening::None);
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        // Past the limit: no late failure, no late open.
        QTest::qWait(NetworkLinkAdapter::ConnectTimeoutMs + 500);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!m_window->state().portHeldOpen);
        QVERIFY(!m_window->linkRuntime().adapter().isOpen());
        QVERIFY(!m_window->state().upload.result);
    }

    void untickingAutoDownloadStopsItsTimer()
    {
        click("monitorButton");
        auto *timer = m_window->linkRuntime().findChild<QTimer *>(QStringLiteral("autoDownloadTimer"));
        QVERIFY(timer);
        click("autoDownload");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 10000);
        click("autoDownload");
        QVERIFY(!timer->isActive());
    }

    // Screen readers, on-screen keyboards and automation tools set a value
    // through the accessibility interface: no key is pressed, and the value
    // is the operator's all the same.
    void valueSetThroughAccessibilityIsTheOperators_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("an edit") << "timeoutSeconds"
                                 << "1500";
        QTest::newRow("an editable list") << "idleEffect"
                                          << "全灯灭";
    }
    void valueSetThroughAccessibilityIsTheOperators()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        MainForm &f = m_window->state();
        QAccessibleInterface *field = accessibleValueField(name);
        QVERIFY(field);
        field->setText(QAccessible::Value, value);
        QCOMPARE(field->text(QAccessible::Value), value);
        const QString stateValue = f.edit(name) ? f.edit(name)->text : f.comboBox(name)->text;
        QCOMPARE(stateValue, value);
        QVERIFY(m_messages.isEmpty());
    }

    void changesThroughAccessibilityRunTheirHandlers()
    {
        MainForm &f = m_window->state();
        accessibleValueField(QStringLiteral("laneCountList"))->setText(QAccessible::Value, QStringLiteral("20"));
        QCOMPARE(f.laneCountList.itemIndex, 19);
        QCOMPARE(f.prizeGrid.rowCount, 21);
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 20));

        // A tool's toggle sets the check box without a click.
        QWidget *autoDownload = m_window->findChild<QCheckBox *>(QStringLiteral("autoDownload"));
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(autoDownload)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(f.autoDownload.checked);
        QVERIFY(f.autoDownloadTimer.enabled);
    }

    // Received text is added to what the memo shows: an operator reading
    // further up keeps the place, one at the end follows the text.
    void receivedTextIsAppendedToTheMemo()
    {
        MainForm &f = m_window->state();
        click("monitorButton");
        click("downloadButton"); // the port is closed: the header alone
        auto *memo = m_window->findChild<QPlainTextEdit *>(QStringLiteral("statisticsText"));
        QScrollBar *bar = memo->verticalScrollBar();
        const auto receive = [&](const QString &text) { m_window->handle([&] { f.statisticsText.append(text); }); };
        for (int lane = 1; lane <= 200; ++lane)
            receive(QStringLiteral("%1\t\t5\t\t3\t\t0\t 0\t\t0 \r\n ").arg(lane));
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        bar->setValue(10); // the operator scrolls up to read
        receive(QStringLiteral("201\t\t5\r"));
        receive(QStringLiteral("\n202\t\t7\r\n ")); // a line end cut between two pieces
        QCOMPARE(bar->value(), 10);
        QCOMPARE(memo->toPlainText(), shownAsLines(f.statisticsText.text()));

        bar->setValue(bar->maximum());
        receive(QStringLiteral("203\t\t1\r\n "));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(memo->toPlainText(), shownAsLines(f.statisticsText.text()));

        click("downloadButton"); // starts again from the bare header
        QCOMPARE(memo->toPlainText(), shownAsLines(f.statisticsText.text()));
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("路数")));
        QCOMPARE(memo->blockCount(), 2);
    }

    // The memo keeps a terminal's scrollback: its top says that earlier lines
    // were dropped only once one was, and the downloads whose lines it dropped
    // stay whole in the statistics window.
    void memoDropsItsEarliestLinesAndSaysSo()
    {
        MainForm &f = m_window->state();
        click("monitorButton");
        click("downloadButton"); // the port is closed: the header alone
        auto *memo = m_window->findChild<QPlainTextEdit *>(QStringLiteral("statisticsText"));
        auto *note = m_window->findChild<QLabel *>(QStringLiteral("memoDroppedNote"));
        QVERIFY(memo && note);
        QVERIFY(!note->isVisible());
        QCOMPARE(f.model(), Model::LD100); // a hundred lanes a download

        // Each download as the controller answers a request: its bytes for the
        // statistics, its text for the memo.
        const auto answer = [&](int downloadIndex) {
            QString text;
            for (int lane = 1; lane <= 100; ++lane)
                text += QStringLiteral("%1\t\t%2\t\t3\t\t100\t 0\t\t0 \r\n").arg(lane).arg(downloadIndex);
            m_window->linkRuntime().run([&] {
                ++f.statisticsRequests;
                f.statisticsReceived = text.toLatin1();
                f.statisticsText.append(text);
            });
        };
        // Until the memo drops a line it shows everything that came, and no note.
        int downloads = 0;
        while (!note->isVisible() && downloads < 99) {
            QCOMPARE(memo->toPlainText(), shownAsLines(f.statisticsText.text()));
            answer(++downloads);
        }
        QVERIFY(note->isVisible());
        const QString everything = shownAsLines(f.statisticsText.text());
        QVERIFY(memo->toPlainText().size() < everything.size());
        QVERIFY(everything.endsWith(memo->toPlainText()));
        QVERIFY2(memo->blockCount() >= 2000, "a scrollback of a few thousand lines");
        // A reader scrolled up keeps the lines on screen while earlier ones go.
        QScrollBar *bar = memo->verticalScrollBar();
        bar->setValue(bar->maximum() - 2000);
        const QString reading = memo->cursorForPosition(QPoint(4, 4)).block().text();
        for (int i = 0; i < 11; ++i) // more than a drop's worth of lines
            answer(++downloads);
        QCOMPARE(memo->cursorForPosition(QPoint(4, 4)).block().text(), reading);
        QVERIFY(note->isVisible());
        QVERIFY(shownAsLines(f.statisticsText.text()).endsWith(memo->toPlainText()));
        auto *box = m_window->findChild<QWidget *>(QStringLiteral("monitorPanel"));
        QVERIFY(note->mapTo(box, QPoint(0, note->height())).y() <= memo->mapTo(box, QPoint(0, 0)).y());

        const QList<StatisticsSnapshot> &kept = m_window->statisticsWindow().history().downloads();
        QCOMPARE(kept.size(), downloads);
        for (const StatisticsSnapshot &s : kept)
            QCOMPARE(s.rows.size(), 100);
        QCOMPARE(kept.first().rows.first().values, (std::array<qint64, 6>{1, 1, 3, 100, 0, 0}));
        QCOMPARE(kept.first().rows.last().lane(), 100); // the first download's, long gone from the memo

        click("downloadButton"); // the text starts again: nothing dropped
        QVERIFY(!note->isVisible());
        QCOMPARE(memo->toPlainText(), shownAsLines(f.statisticsText.text()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
