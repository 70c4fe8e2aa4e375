// Which port the chooser names, and what opening it shows.
#include <QTest>

#include "FakeEffects.h"
#include "link/PortControl.h"
#include "form/MainForm.h"

using namespace ld;

// Pins how the chooser's text becomes a port name, how the port list follows the system's ports,
// and what opening a port does to the form. The cases that need a form build a FakeEffects and a
// MainForm on it, set what the fake system has or allows, call the function under test and then
// read the form's plain fields and what the fake recorded. A data-driven slot runs once per row of
// its _data partner with a fresh fake and form, so nothing carries over from row to row.
class PortControlTest : public QObject {
    Q_OBJECT

private slots:
    // The Windows rows stand on both sides of the number's bounds: COM0 is refused, COM1024
    // passes, COM1025 is refused. In the Unix rows a name passes as it stands, but the empty text
    // and the no-ports words are refused.
    void portToOpenFromChooserText_data()
    {
        // The naming is a parameter and not taken from the host, so both sets of rules are tested
        // on whatever platform runs this. It travels as an int and is cast back to PortNaming.
        QTest::addColumn<int>("naming");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("port"); // empty: refused
        const int win = int(PortNaming::Windows);
        const int posixNaming = int(PortNaming::Unix);
        QTest::newRow("COM3") << win << "COM3"
                              << "COM3";
        QTest::newRow("COM12") << win << "COM12"
                               << "COM12";
        QTest::newRow("COM1024") << win << "COM1024"
                                 << "COM1024";
        QTest::newRow("COM0") << win << "COM0"
                              << "";
        QTest::newRow("COM1025") << win << "COM1025"
                                 << "";
        QTest::newRow("no number") << win << "COM"
                                   << "";
        QTest::newRow("no M") << win << "ttyS0"
                              << "";
        QTest::newRow("lower-case m") << win << "com3"
                                      << "";
        QTest::newRow("not decimal") << win << "COM3a"
                                     << "";
        // Cut at each M, COM3M7 is CO, 3 and 7; the second piece makes COM3 and the 7 is ignored.
        QTest::newRow("second piece only") << win << "COM3M7"
                                           << "COM3";
        QTest::newRow("no ports, Windows") << win << QStringLiteral("没串口") << "";
        QTest::newRow("listed name") << posixNaming << "ttyUSB0"
                                     << "ttyUSB0";
        QTest::newRow("device path") << posixNaming << "/dev/pts/5"
                                     << "/dev/pts/5";
        QTest::newRow("empty") << posixNaming << ""
                               << "";
        QTest::newRow("no ports, Unix") << posixNaming << QStringLiteral("没串口") << "";
        // The blank in front is dropped from the result, and a network port needs no COM number
        // under Windows naming.
        QTest::newRow("RFC 2217 port on Windows") << win << " rfc2217://line-rack-1:4001"
                                                  << "rfc2217://line-rack-1:4001";
        // The scheme is recognised in capitals too, and the text comes back as typed, capitals and
        // brackets kept.
        QTest::newRow("raw TCP port on Windows, IPv6") << win << "TCP://[fd00::7]:4002"
                                                       << "TCP://[fd00::7]:4002";
        QTest::newRow("RFC 2217 port on Unix") << posixNaming << "rfc2217://192.168.1.20:4001"
                                               << "rfc2217://192.168.1.20:4001";
        QTest::newRow("a scheme alone names no network port on Windows") << win << "telnet://rack:23"
                                                                         << "";
    }
    void portToOpenFromChooserText()
    {
        QFETCH(int, naming);
        QFETCH(QString, text);
        QFETCH(QString, port);
        const auto result = portToOpen(text, PortNaming(naming));
        // A refusal has no value and reads as an empty string here, which equals the row's empty
        // port.
        QCOMPARE(result.value_or(QString()), port);
    }

    void refreshListsWhatTheSystemHas()
    {
        FakeEffects fx;
        MainForm form(fx);
        // Set after the form was built, so the refresh has to ask the system at that moment.
        fx.ports = QStringList{"COM3", "COM7"};
        refreshPortList(form);
        QCOMPARE(form.portList.items, (QStringList{"COM3", "COM7"}));
        QCOMPARE(form.portList.itemIndex, 0);
        QCOMPARE(form.portList.text, QStringLiteral("COM3"));

        fx.ports.clear();
        // With no ports left the refresh must not keep COM3 in the text, as opening would then try
        // a port that is gone.
        refreshPortList(form);
        QVERIFY(form.portList.items.isEmpty());
        QCOMPARE(form.portList.text, QStringLiteral("没串口"));
    }

    // Adapters plugged in and out while the window runs: the list follows,
    // with what the system says of each port beside it, and the operator's
    // port stays chosen or typed.
    void listFollowsTheAdapters_data()
    {
        // The first refresh finds "before"; the system has "after" when the list follows. An index
        // of -1 means that the text matches no entry, so the form has to keep the text apart from
        // the list.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("chosen"); // as picked or typed
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("another plugged in")
            << QStringList{"ttyUSB1"} << "ttyUSB1" << QStringList{"ttyUSB0", "ttyUSB1"} << "ttyUSB1" << 1;
        QTest::newRow("the chosen one pulled out")
            << QStringList{"ttyUSB0", "ttyUSB1"} << "ttyUSB1" << QStringList{"ttyUSB0"} << "ttyUSB1" << -1;
        QTest::newRow("...and back") << QStringList{"ttyUSB0"} << "ttyUSB1" << QStringList{"ttyUSB0", "ttyUSB1"}
                                     << "ttyUSB1" << 1;
        QTest::newRow("a typed device stays")
            << QStringList{} << "/dev/pts/5" << QStringList{"ttyUSB0"} << "/dev/pts/5" << -1;
        // The no-ports words are not a choice of the operator's, so they give way to the first
        // port; a typed device, as in the row above, does not.
        QTest::newRow("the first where there was none")
            << QStringList{} << "没串口" << QStringList{"ttyUSB0"} << "ttyUSB0" << 0;
        QTest::newRow("none left") << QStringList{"ttyUSB0"} << "没串口" << QStringList{} << "没串口" << -1;
    }
    void listFollowsTheAdapters()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, chosen);
        QFETCH(QStringList, after);
        QFETCH(QString, text);
        QFETCH(int, index);
        FakeEffects fx;
        MainForm form(fx);
        fx.ports = before;
        refreshPortList(form);
        form.portList.setText(chosen);
        // Brings itemIndex into line with the text, so that a listed name counts as picked and
        // another one as typed.
        form.portList.selectEntryMatchingText();
        fx.ports = after;
        // Inserted after the first refresh, so the detail checked below can have come only from
        // followAvailablePorts.
        fx.details.insert(QStringLiteral("ttyUSB0"), QStringLiteral("USB-Serial CH340 [USB 1a86:7523]"));
        followAvailablePorts(form);
        QCOMPARE(form.portList.items, after);
        QCOMPARE(form.portList.text, text);
        QCOMPARE(form.portList.itemIndex, index);
        // portDetails runs parallel to items: it has an entry for a port even if the system says
        // nothing of it, or the indexes would drift apart.
        QCOMPARE(form.portDetails.size(), after.size());
        if (after.contains(QStringLiteral("ttyUSB0")))
            QCOMPARE(form.portDetails.at(after.indexOf(QStringLiteral("ttyUSB0"))),
                     QStringLiteral("USB-Serial CH340 [USB 1a86:7523]"));
    }

    // The system never lists a serial device server's lines: the ones the
    // operator typed and opened stay in the list, after the system's ports,
    // newest first, through the list's refresh and the adapters' coming and going.
    void typedNetworkPortsAreKept_data()
    {
        // The expected items and index are the state after the last open, with COM3 as the one
        // port the system has. The index is 1 where the last port opened was kept, as it goes
        // right behind COM3.
        QTest::addColumn<QStringList>("typed"); // opened one after the other
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("items"); // after the last open; then after an adapter came
        QTest::addColumn<int>("itemIndex");
        const QString rack = QStringLiteral("rfc2217://line-rack-1:4001");
        const QString raw = QStringLiteral("tcp://[fd00::7]:4002");
        QTest::newRow("one opened") << QStringList{rack} << true << QStringList{"COM3", rack} << 1;
        QTest::newRow("two, the newest first") << QStringList{rack, raw} << true << QStringList{"COM3", raw, rack} << 1;
        // An entry moves and is not doubled: opening rack, raw and rack again leaves two network
        // ports, with rack in front.
        QTest::newRow("opened again moves to the front")
            << QStringList{rack, raw, rack} << true << QStringList{"COM3", rack, raw} << 1;
        QTest::newRow("one that did not open is not kept") << QStringList{rack} << false << QStringList{"COM3"} << -1;
        // COM9 opens, yet the system does not list it, so it stays as text alone at index -1.
        QTest::newRow("a serial port is the system's to list")
            << QStringList{"COM9"} << true << QStringList{"COM3"} << -1;
        // Nine ports opened in turn with room for eight: the list must hold COM3 and then number 9
        // down to number 2. Number 1, the oldest, has dropped out.
        QStringList nine;
        for (int i = 1; i <= 9; ++i)
            nine << QStringLiteral("tcp://10.0.0.%1:4001").arg(i);
        QStringList lastEight{"COM3"};
        for (int i = 9; i >= 2; --i)
            lastEight << QStringLiteral("tcp://10.0.0.%1:4001").arg(i);
        QTest::newRow("eight kept") << nine << true << lastEight << 1;
    }
    void typedNetworkPortsAreKept()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, opens);
        QFETCH(QStringList, items);
        QFETCH(int, itemIndex);
        FakeEffects fx;
        MainForm form(fx);
        fx.ports = QStringList{"COM3"};
        fx.openSucceeds = opens;
        refreshPortList(form);
        for (const QString &port : typed) {
            form.portList.setText(port);
            openPort(form, PortOpening::ForHolding);
        }
        QCOMPARE(form.portList.items, items);
        QCOMPARE(form.portList.itemIndex, itemIndex);
        // The typed text stays even when the port did not open or was not kept.
        QCOMPARE(form.portList.text, typed.last());
        QCOMPARE(form.portDetails.size(), items.size());

        fx.ports = QStringList{"COM3", "COM7"};
        followAvailablePorts(form);
        // items.mid(1) drops COM3 and leaves the network ports, so the new COM7 must go in before
        // them and not at the end.
        QCOMPARE(form.portList.items, (QStringList{"COM3", "COM7"} + items.mid(1)));
        QCOMPARE(form.portList.text, typed.last());
        refreshPortList(form);
        QCOMPARE(form.portList.items, (QStringList{"COM3", "COM7"} + items.mid(1)));
    }

    // Config.ini keeps the chooser's text: a network port it names is listed
    // once the system's ports are, and stays chosen.
    void networkPortOfConfigIniIsListed()
    {
        FakeEffects fx;
        MainForm form(fx);
        fx.ports = QStringList{"COM3"};
        // The text is there before the ports are listed, as after reading Config.ini. A listing
        // that simply picked the first port would replace it with COM3.
        form.portList.setText(QStringLiteral("rfc2217://line-rack-1:4001"));
        listPortsAfterStartUp(form);
        QCOMPARE(form.portList.items, (QStringList{"COM3", "rfc2217://line-rack-1:4001"}));
        QCOMPARE(form.portList.text, QStringLiteral("rfc2217://line-rack-1:4001"));
    }

    void openingLightsTheLamp()
    {
        FakeEffects fx;
        MainForm form(fx);
        form.portList.setText(QStringLiteral("ttyUSB0"));
        // openPort is not told a naming, so the name has to suit the host: Windows naming would
        // refuse ttyUSB0.
        if (hostPortNaming() == PortNaming::Windows)
            form.portList.setText(QStringLiteral("COM5"));
        QVERIFY(openPort(form, PortOpening::ForHolding));
        QCOMPARE(form.linkLight.brush, LampColour::Red);
        QVERIFY(form.uploadProgress.visible);
        QCOMPARE(form.uploadProgress.position, 1);
        QCOMPARE(fx.openedPorts, QStringList{form.portList.text});
        QVERIFY(fx.messages.isEmpty());

        // Opening again closes first.
        QVERIFY(openPort(form, PortOpening::ForHolding));
        QCOMPARE(fx.closes, 1);
        QCOMPARE(fx.openedPorts.size(), 2);
        QVERIFY(fx.isLinkOpen());
    }

    // There are two ways to fail: the system refuses a good name, or the text names no port. In
    // the second case systemRefuses is false, so the failure has to come from the text alone.
    void openFailure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("systemRefuses");
        QTest::addColumn<QString>("reason"); // what the system says
        QTest::addColumn<QString>("message");
        const QString notOpened = QStringLiteral("The serial port has not been opened! ");
        QTest::newRow("port missing or busy") << "ttyUSB0" << true << QString() << notOpened;
        QTest::newRow("no ports found") << QStringLiteral("没串口") << false << QString() << notOpened;
        const QString denied = QStringLiteral("ttyUSB0: Permission denied (add your user to the 'dialout' group)");
        // The reason follows the fixed sentence after a line break; the rows with an empty reason
        // expect no break.
        QTest::newRow("the system's reason on a line of its own")
            << "ttyUSB0" << true << denied << notOpened + u'\n' + denied;
    }
    void openFailure()
    {
        QFETCH(QString, text);
        QFETCH(bool, systemRefuses);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        FakeEffects fx;
        fx.openFailure = reason;
        MainForm form(fx);
        // Under Windows naming ttyUSB0 would fail for its name, and the system's refusal would go
        // untested. The reason still says ttyUSB0, since the message carries it unchanged.
        if (hostPortNaming() == PortNaming::Windows && text == "ttyUSB0")
            text = QStringLiteral("COM5");
        form.portList.setText(text);
        fx.openSucceeds = !systemRefuses;
        // Puts the form in the middle of an upload, so the checks below show that the failure
        // undoes this and do not just read a new form's defaults.
        form.generalPanel.enabled = form.ticketPanel.enabled = false;
        form.upload.phase = UploadPhase::SendingBlocks;
        QVERIFY(!openPort(form, PortOpening::ForHolding));
        QVERIFY(!fx.isLinkOpen());
        QCOMPARE(fx.messages.size(), 1);
        QCOMPARE(fx.messages.first().text, message);
        QCOMPARE(fx.messages.first().caption, QStringLiteral("Information hints"));
        // QVERIFY leaves the test when it fails, so the next two lines never read through an empty
        // result.
        QVERIFY(form.upload.result);
        QCOMPARE(form.upload.result->end, UploadEnd::PortNotOpened);
        // The result carries the system's bare reason, without the sentence shown to the operator.
        QCOMPARE(form.upload.result->detail, reason);
        QCOMPARE(form.linkLight.brush, LampColour::White);
        QCOMPARE(form.uploadProgress.position, 0);
        QVERIFY(form.generalPanel.enabled);
        QVERIFY(form.ticketPanel.enabled);
        QCOMPARE(form.upload.phase, UploadPhase::Idle);
    }
};

// Runs with a QCoreApplication alone, so the form has to work without a window system.
QTEST_GUILESS_MAIN(PortControlTest)
#include "PortControlTest.moc"
