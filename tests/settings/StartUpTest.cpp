/*
 * Runs startUp() against a fake shell and checks the form it leaves: window position, filled
 * lists, the port shown, and the settings taken from Config.ini or from defaults. Most tests build
 * a Started, which prepares the fake's ports, screen and a temporary working directory, runs
 * startUp() in its constructor, and leaves the form and the recorded messages for inspection. Two
 * tests go on to list the ports afterwards, as the window does once it is painted. The last test
 * makes the port list throw, to show that an error is reported and ends the sequence.
 */
#include <QTest>

#include "FakeEffects.h"
#include "form/MainForm.h"
#include "link/PortControl.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// Start-up in an empty working directory, so no earlier working state is found.
struct Started {
    // Declaration order matters: the form is built with a reference to fx, so fx has to be
    // constructed before it and destroyed after it, and the directory outlasts both.
    QTemporaryDir dir;
    FakeEffects fx;
    MainForm form{fx};
    explicit Started(QRect screen = {0, 0, 1920, 1080}, const QByteArray &configIni = {},
                     const QStringList &ports = {QStringLiteral("ttyS0")})
    {
        // The fake must be complete before startUp() runs below, because ports, screen area and
        // working directory are read during that call.
        fx.ports = ports;
        fx.screen = screen;
        fx.workingDir = dir.path();
        // An empty configIni writes no file, which makes the case a first start. Otherwise the
        // file object goes out of scope at the end of this block, which closes and flushes the
        // file before startUp() reads it.
        if (!configIni.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("Config.ini")));
            // A short write is fatal too, since a test running on a truncated file would be
            // checking some other configuration than the one it names.
            if (!file.open(QIODevice::WriteOnly) || file.write(configIni) != configIni.size())
                qFatal("cannot write the test's Config.ini");
        }
        startUp(form);
    }
};

// Throws from the port query, so a test can see how startUp() handles an exception raised inside
// one of its steps.
class PortListFails : public FakeEffects {
public:
    QStringList availablePorts() override { throw std::runtime_error("port list unavailable"); }
};

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void windowOpensSizedCentredAndGreeting()
    {
        Started s;
        // The 680 x 526 window is centred on the default screen: (1920 - 680) / 2 = 620 and (1080
        // - 526) / 2 = 277.
        QCOMPARE(s.form.window, QRect(620, 277, 680, 526));
        QCOMPARE(s.form.statusLine.caption, QStringLiteral("欢迎使用可编程抽奖控制器"));
        QCOMPARE(s.form.windowCaption, QStringLiteral("VK-抽奖控制器设置软件v2.0"));
        QVERIFY(s.fx.messages.isEmpty());
    }

    // Centred on what the desktop leaves to windows; a window that would not
    // fit is cut to it, so its title bar is never above the top.
    void windowPlacedInsideTheScreenArea_data()
    {
        QTest::addColumn<QRect>("screenArea");
        QTest::addColumn<QRect>("window");
        // Both margins are odd, so the halves are rounded down: (1025 - 680) / 2 gives 172 and
        // (769 - 526) / 2 gives 121.
        QTest::newRow("centring truncates") << QRect(0, 0, 1025, 769) << QRect(172, 121, 680, 526);
        // The area's own origin counts: y is 40 + (1040 - 526) / 2 = 297, where leaving out the 40
        // would give 257.
        QTest::newRow("task bar at the top") << QRect(0, 40, 1920, 1040) << QRect(620, 297, 680, 526);
        // 1366 x 768 at 150 %: 911 x 512, less a 30-pixel task bar.
        QTest::newRow("1366x768 at 150 %") << QRect(0, 0, 911, 482) << QRect(115, 0, 680, 482);
        // The width is not cut, unlike the height in the row above. Centring would put x at 10 +
        // (600 - 680) / 2 = -30, so x is held at the area's left edge, 10; y is still centred at
        // (800 - 526) / 2 = 137.
        QTest::newRow("narrower than the window") << QRect(10, 0, 600, 800) << QRect(10, 137, 680, 526);
    }
    void windowPlacedInsideTheScreenArea()
    {
        QFETCH(QRect, screenArea);
        QFETCH(QRect, window);
        Started s(screenArea);
        QCOMPARE(s.form.window, window);
    }

    void opensInBasicMode()
    {
        Started s;
        QVERIFY(!s.form.speedPanel.visible);
        QVERIFY(!s.form.remoteKeyPanel.visible);
        QVERIFY(!s.form.passwordLabel.visible);
        QVERIFY(!s.form.passwordField.visible);
        QVERIFY(!s.form.passwordButton.visible);
        QCOMPARE(s.form.advancedButton.caption, QStringLiteral("高级设置"));
        QVERIFY(!s.form.monitorPanel.visible);
    }

    void listsAreFilledAndPanelsPlaced()
    {
        Started s;
        // Item texts run from 1 to 100 while indexes start at 0, so a lane count n sits at index n
        // - 1. Stored indexes and the itemIndex checks below rely on that offset.
        QCOMPARE(s.form.laneCountList.items.size(), 100);
        QCOMPARE(s.form.laneCountList.items.first(), QStringLiteral("1"));
        QCOMPARE(s.form.laneCountList.items.last(), QStringLiteral("100"));
        for (const TicketRow &row : s.form.ticket) {
            // Taking the addresses lets one loop check the four count lists of a ticket row
            // without copying the combo box states.
            for (const ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut}) {
                QCOMPARE(count->items.size(), 50);
                QCOMPARE(count->items.last(), QStringLiteral("50"));
            }
        }
        QCOMPARE(s.form.monitorPanel.geometry.topLeft(), QPoint(0, 84));
        QCOMPARE(s.form.ticketPanel.geometry.topLeft(), QPoint(0, 84));
        QCOMPARE(s.form.portList.items, QStringList{QStringLiteral("ttyS0")});
        QCOMPARE(s.form.portList.text, QStringLiteral("ttyS0"));
    }

    // A first start shows the default port (COM1) only where the system lists
    // it; a port Config.ini names stays, listed or not.
    void firstStartPortIsOneTheSystemLists_data()
    {
        QTest::addColumn<QByteArray>("configIni"); // empty: no file
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("port");
        const QStringList serial{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        // COM1 is listed second on purpose: taking the first listed port would give COM3 and fail
        // this row.
        QTest::newRow("first run, COM1 listed")
            << QByteArray() << QStringList{QStringLiteral("COM3"), QStringLiteral("COM1")} << "COM1";
        QTest::newRow("first run without COM1") << QByteArray() << serial << "ttyS0";
        QTest::newRow("first run, no port") << QByteArray() << QStringList{} << "没串口";
        // A file without a COM entry counts as a first start for the port: COM1 is not listed, so
        // the first listed port is shown.
        QTest::newRow("file naming no port") << QByteArray("[Config]\r\nComboBox_Type=1\r\n") << serial << "ttyS0";
        QTest::newRow("stored COM1 not listed") << QByteArray("[Config]\r\nCOM=COM1\r\n") << serial << "COM1";
        QTest::newRow("stored adapter unplugged") << QByteArray("[Config]\r\nCOM=ttyUSB3\r\n") << serial << "ttyUSB3";
    }
    void firstStartPortIsOneTheSystemLists()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(QStringList, ports);
        QFETCH(QString, port);
        Started s({0, 0, 1920, 1080}, configIni, ports);
        QVERIFY(s.fx.messages.isEmpty());
        QCOMPARE(s.form.portList.text, port);
    }

    void firstStartShowsTheStoredDefaults()
    {
        Started s;
        QCOMPARE(s.form.modelList.text, QStringLiteral("LD-100"));
        QCOMPARE(s.form.laneCountList.text, QStringLiteral("1"));
        QCOMPARE(s.form.laneCountList.itemIndex, 0);
        QCOMPARE(s.form.prizeGrid.rowCount, 2);
        QCOMPARE(s.form.timeoutSeconds.text, QStringLiteral("1000"));
        QCOMPARE(s.form.resetTotalList.text, QStringLiteral("800"));
        // Zero shows that the defaults were applied to the lanes: when reading the configuration
        // fails, the lanes checked in unreadableModelKeepsTheStartupSelections hold their own lane
        // number instead.
        QCOMPARE(s.form.prize.releaseInterval[7], 0);
        QVERIFY(s.form.generalPanel.visible);
        QVERIFY(!s.form.ticketPanel.visible);
        QVERIFY(s.fx.messages.isEmpty());
    }

    void storedStateIsAppliedAndLimited_data()
    {
        QTest::addColumn<QByteArray>("configIni");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("laneCount");
        QTest::addColumn<bool>("ticketPanel");
        // ComboBox_Num stores a list index, so 39 asks for 40 lanes; the model at index 1, LD-12,
        // limits that to 12.
        QTest::newRow("LD-12 with 40 lanes opens with 12")
            << QByteArray("[Config]\r\nComboBox_Type=1\r\nComboBox_Num=39\r\n") << "LD-12"
            << "12" << false;
        // The section and key names are in lower case here, so the row also shows that they are
        // matched without regard to case. Index 9 gives 10 lanes, which this model accepts
        // unchanged.
        QTest::newRow("lottery model opens the ticket panel")
            << QByteArray("[config]\r\ncombobox_type=4\r\nComboBox_Num=9\r\n") << "LD-CP01(彩票)"
            << "10" << true;
    }
    void storedStateIsAppliedAndLimited()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(QString, model);
        QFETCH(QString, laneCount);
        QFETCH(bool, ticketPanel);
        Started s({0, 0, 1920, 1080}, configIni);
        QVERIFY(s.fx.messages.isEmpty());
        QCOMPARE(s.form.modelList.text, model);
        QCOMPARE(s.form.laneCountList.text, laneCount);
        QCOMPARE(s.form.laneCountList.itemIndex, laneCount.toInt() - 1);
        // Each remote key offers one item per lane, so its list must follow the limited lane count
        // and not the stored one.
        QCOMPARE(s.form.remoteKeys[0].items.size(), laneCount.toInt());
        QCOMPARE(s.form.ticketPanel.visible, ticketPanel);
        QCOMPARE(s.form.generalPanel.visible, !ticketPanel);
        QCOMPARE(s.form.ticketPanel.geometry.topLeft(), QPoint(0, 84));
    }

    // The window lists the ports after its first paint: a start-up that found
    // no port, then the system's list, leaves the list as one that had it.
    void portsListedAfterStartUpAsDuringIt_data()
    {
        QTest::addColumn<QByteArray>("configIni");
        QTest::newRow("first run") << QByteArray();
        QTest::newRow("stored port listed") << QByteArray("[Config]\r\nCOM=ttyUSB0\r\n");
        QTest::newRow("stored port gone") << QByteArray("[Config]\r\nCOM=ttyUSB3\r\n");
        QTest::newRow("stored: no port") << QStringLiteral("[Config]\r\nCOM=没串口\r\n").toUtf8();
        QTest::newRow("file naming no port") << QByteArray("[Config]\r\nComboBox_Type=0\r\n");
    }
    void portsListedAfterStartUpAsDuringIt()
    {
        QFETCH(QByteArray, configIni);
        const QStringList ports{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        // Both forms start from the same configuration and differ only in when the ports become
        // known, so the first serves as the expected result for the second.
        Started during({0, 0, 1920, 1080}, configIni, ports);
        Started after({0, 0, 1920, 1080}, configIni, {});
        // Set only after the constructor has run startUp() with an empty list;
        // listPortsAfterStartUp() then finds the ports for the first time.
        after.fx.ports = ports;
        listPortsAfterStartUp(after.form);
        QCOMPARE(after.form.portList.items, ports);
        QCOMPARE(after.form.portList.text, during.form.portList.text);
        QCOMPARE(after.form.portList.itemIndex, during.form.portList.itemIndex);
        QCOMPARE(after.form.portDetails, during.form.portDetails);
    }

    // A port the operator typed before the window listed the ports is the
    // operator's, first start or not.
    void portTypedBeforeTheListingStays()
    {
        Started s({0, 0, 1920, 1080}, {}, {});
        QCOMPARE(s.form.portList.text, QStringLiteral("没串口"));
        // Replaces the placeholder shown when no port is found, which is how the listing can tell
        // an operator's entry from a start-up that found nothing.
        s.form.portList.setText(QStringLiteral("/dev/pts/5"));
        s.fx.ports = QStringList{QStringLiteral("ttyS0")};
        listPortsAfterStartUp(s.form);
        QCOMPARE(s.form.portList.text, QStringLiteral("/dev/pts/5"));
    }

    void unreadableModelKeepsTheStartupSelections()
    {
        // COM is applied before the model fails to convert, so ttyUSB3 stays. The lane count is
        // not reached: index 5 would show 6 lanes, but the start-up selection of 40 remains.
        Started s({0, 0, 1920, 1080}, "[Config]\r\nCOM=ttyUSB3\r\nComboBox_Type=abc\r\nComboBox_Num=5\r\n");
        QCOMPARE(s.fx.messages.size(), 1);
        QVERIFY(s.fx.messages.first().text.startsWith(QStringLiteral("读取配置文件config.ini失败!")));
        QCOMPARE(s.form.portList.text, QStringLiteral("ttyUSB3"));
        QCOMPARE(s.form.modelList.text, QStringLiteral("LD-100"));
        QCOMPARE(s.form.laneCountList.text, QStringLiteral("40"));
        QCOMPARE(s.form.powerOnEffect.text, QStringLiteral("内置效果"));
        QCOMPARE(s.form.winEffect.text, QStringLiteral("闪灯"));
        QCOMPARE(s.form.powerLossSave.text, QStringLiteral("开启"));
        // Here the start-up values survive, each checked lane holding its own number, because the
        // failed read never got as far as the stored defaults, which would make lane 7, for one,
        // zero.
        QCOMPARE(s.form.prize.releaseInterval[1], 1);
        QCOMPARE(s.form.prize.releaseInterval[100], 100);
        // The speed fields were never reached: they keep usable values.
        QCOMPARE(s.form.acceleration.text, QStringLiteral("100"));
        QCOMPARE(s.form.initialSpeed.text, QStringLiteral("700"));
    }

    // A stored key past its rebuilt list keeps the text it had, so the later
    // steps that convert it (the model's lane-count rebuild, the last lane-count
    // change) run and the window opens complete.
    void aStoredKeyPastItsListKeepsItsText_data()
    {
        QTest::addColumn<QByteArray>("configIni");
        // Position in remoteKeys, with three keys to a group: Key2_1 is (2 - 1) * 3 + 0 = 3 and
        // Key3_2 is (3 - 1) * 3 + 1 = 7.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("lanes");
        QTest::newRow("key 2_1 at lane 51 with LD-12")
            << QByteArray("[Config]\r\nComboBox_Type=1\r\nComboBox_Num=39\r\nComboBox_Key2_1=50\r\n") << 3 << 12;
        // With no model or lane count in the file the default of one lane applies, so index 500
        // lies far past a list of one item.
        QTest::newRow("key 3_2 at lane 501") << QByteArray("[Config]\r\nComboBox_Key3_2=500\r\n") << 7 << 1;
    }
    void aStoredKeyPastItsListKeepsItsText()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(int, key);
        QFETCH(int, lanes);
        Started s({0, 0, 1920, 1080}, configIni);
        QCOMPARE(s.fx.messageTexts(), QStringList());
        QCOMPARE(s.form.remoteKeys[key].text, QStringLiteral("0"));
        for (const ComboBoxState &k : s.form.remoteKeys)
            QCOMPARE(k.items.size(), lanes);
        QCOMPARE(s.form.advancedButton.caption, QStringLiteral("高级设置")); // the last step ran
        QVERIFY(!s.form.passwordLabel.visible);
    }

    void anErrorInAStepIsShownAndStopsTheLaterSteps()
    {
        // Started owns a plain FakeEffects, so this test builds its own form around the throwing
        // one.
        PortListFails fx;
        MainForm form(fx);
        // Kept for comparison, since an unchanged window is the evidence that the placing step was
        // not reached.
        const QRect before = form.window;
        startUp(form);
        QCOMPARE(fx.messages.size(), 1);
        QVERIFY(fx.messages.first().text.contains(QStringLiteral("port list unavailable")));
        QCOMPARE(form.window, before);               // step 2 never ran
        QVERIFY(form.laneCountList.items.isEmpty()); // nor step 4
        QCOMPARE(form.modelList.itemIndex, -1);      // nor step 8
    }
};

// The guiless main creates only a core application, which is enough because the form under test is
// plain state and no widget is shown.
QTEST_GUILESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
