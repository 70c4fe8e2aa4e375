// The monitoring panel: the port toggle, the download request, the automatic
// repetition and the text the controller sends.
#include <QtTest>

#include "FakeEffects.h"
#include "PlainSettings.h"
#include "link/ControllerText.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "form/MainForm.h"

namespace {

const QString Header = QStringLiteral("路数\t\t抽中数\t\t间隔数\t\t设置中奖数\t 放奖数\t\t放奖间隔 \r\n");
const QByteArray Request = QByteArray::fromHex("aacc02eebb55");

struct Panel {
    FakeEffects fx;
    MainForm form{fx};
    Panel()
    {
        form.ComboBox5.setText(hostPortNaming() == PortNaming::Windows ? QStringLiteral("COM2")
                                                                       : QStringLiteral("ttyS0"));
    }
    void receive(const QByteArray &bytes)
    {
        fx.pendingInput += bytes;
        ReceiveChunk(form, 0);
    }
};

} // namespace

class MonitoringPanelTest : public QObject {
    Q_OBJECT

private slots:
    void showingThePanel()
    {
        Panel p;
        p.form.GroupBoxCP.visible = true;
        BitBtn14Click(p.form);
        QVERIFY(p.form.Check.visible);
        QCOMPARE(p.form.Check.geometry.topLeft(), QPoint(3, 77));
        QCOMPARE(p.form.Check.geometry.size(), QSize(668, 607));
        QVERIFY(!p.form.GroupBoxCP.visible);
        QVERIFY(p.form.GroupBox4.visible);
    }

    void portToggle()
    {
        Panel p;
        BitBtn17Click(p.form);
        QVERIFY(p.fx.isLinkOpen());
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("关闭串口"));
        QVERIFY(!p.form.ComboBox5.enabled);
        QCOMPARE(p.form.Shape1.brush, LampColour::Red);
        QVERIFY(!p.form.Timer1.enabled); // opening here starts no probing

        p.form.GroupBox4.enabled = false;
        BitBtn17Click(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.ComboBox5.enabled);
        QCOMPARE(p.form.Shape1.brush, LampColour::White);
        QVERIFY(p.form.GroupBox4.enabled);
    }

    void portToggleWhenOpenFails()
    {
        Panel p;
        p.fx.openSucceeds = false;
        BitBtn17Click(p.form);
        QCOMPARE(p.fx.messageTexts(), QStringList{"The serial port has not been opened! "});
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.ComboBox5.enabled);
    }

    void downloadWritesHeaderAndRequest_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("port open") << true;
        QTest::newRow("port closed: header only, nothing reported") << false;
    }
    void downloadWritesHeaderAndRequest()
    {
        QFETCH(bool, open);
        Panel p;
        if (open)
            BitBtn17Click(p.form);
        BitBtn15Click(p.form);
        QCOMPARE(p.form.Memo1.text(), Header);
        QCOMPARE(p.fx.written, open ? QList<QByteArray>{Request} : QList<QByteArray>{});
        QVERIFY(p.fx.messages.isEmpty());
    }

    void receivedTextFollowsTheHeader()
    {
        Panel p;
        BitBtn17Click(p.form);
        BitBtn15Click(p.form);
        const int replaced = p.form.Memo1.replacements();
        p.receive("1\t\t5\t\t3\r\n");
        p.receive(QByteArray("2\t\t0\0junk", 10));
        QCOMPARE(p.form.Memo1.text(), Header + "1\t\t5\t\t3\r\n 2\t\t0 ");
        QCOMPARE(p.form.Label6.caption, QStringLiteral("32 09 09 30 "));
        // Received text is appended: the view adds it to what it shows.
        QCOMPARE(p.form.Memo1.replacements(), replaced);

        // A second press starts again from the bare header.
        BitBtn15Click(p.form);
        QCOMPARE(p.form.Memo1.text(), Header);
        QCOMPARE(p.form.Memo1.replacements(), replaced + 1);
        QCOMPARE(p.fx.written, (QList<QByteArray>{Request, Request}));
    }

    // The text arrives in pieces of any size; each is appended as it comes,
    // followed by one space, and none is taken for a reply.
    void statisticsInPieces_data()
    {
        QTest::addColumn<int>("cut");
        const QByteArray text("1\t\t3\r\n");
        for (int cut = 1; cut < text.size(); ++cut)
            QTest::addRow("cut at %d", cut) << cut;
    }
    void statisticsInPieces()
    {
        QFETCH(int, cut);
        const QByteArray text("1\t\t3\r\n");
        Panel p;
        BitBtn17Click(p.form);
        BitBtn15Click(p.form);
        p.fx.written.clear();
        p.receive(text.left(cut));
        p.receive(text.mid(cut));
        QCOMPARE(p.form.Memo1.text(),
                 Header + QString::fromLatin1(text.left(cut)) + u' ' + QString::fromLatin1(text.mid(cut)) + u' ');
        QVERIFY(p.fx.written.isEmpty());
        QVERIFY(p.fx.isLinkOpen());
    }

    void autoDownload()
    {
        Panel p;
        BitBtn17Click(p.form);
        p.form.CheckBox7.checked = true;
        CheckBox7Click(p.form);
        QVERIFY(p.form.Timer3.enabled);
        QCOMPARE(p.form.Timer3.intervalMs, 10000);

        p.receive("old");
        Timer3Timer(p.form);
        QCOMPARE(p.form.Memo1.text(), Header);
        QCOMPARE(p.fx.written, QList<QByteArray>{Request});

        // Hiding the panel does not stop the repetition.
        BitBtn16Click(p.form);
        QVERIFY(p.form.Timer3.enabled);

        p.form.CheckBox7.checked = false;
        CheckBox7Click(p.form);
        QVERIFY(!p.form.Timer3.enabled);
    }

    // Once an upload has ended, text whose first byte looks like a reply is
    // still only text: nothing is sent, the port stays as the operator left it.
    void replyLikeTextAfterAnUpload_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        for (const char *code : {"3c", "aa", "dd", "ff", "8f", "af", "7f"})
            QTest::newRow(code) << QByteArray::fromHex(QByteArray(code) + "2031");
    }
    void replyLikeTextAfterAnUpload()
    {
        QFETCH(QByteArray, chunk);
        Panel p;
        setSettingsFor(p.form, 1);
        p.form.runHandler([&] { StartUpload(p.form); });
        QVERIFY(p.fx.isLinkOpen());
        p.receive(QByteArray::fromHex("af"));
        p.receive(QByteArray::fromHex("3c"));
        p.receive(QByteArray::fromHex("aa"));
        p.receive(QByteArray::fromHex("dd")); // Send OK: the exchange is over
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.form.upload.phase, UploadPhase::Idle);

        BitBtn14Click(p.form);
        BitBtn17Click(p.form);
        BitBtn15Click(p.form);
        p.fx.written.clear();
        const QString status = p.form.Label13.caption;
        p.receive(chunk);
        QVERIFY(p.fx.written.isEmpty());
        QVERIFY(p.fx.isLinkOpen());
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("关闭串口"));
        QVERIFY(!p.form.Timer5.enabled);
        QVERIFY(!p.form.Timer1.enabled);
        QCOMPARE(p.form.Label13.caption, status);
        QCOMPARE(p.form.Memo1.text(), Header + controllerText(chunk) + u' ');
    }

    void downloadOnAPortThatFails()
    {
        Panel p;
        BitBtn17Click(p.form);
        p.fx.writeSucceeds = false;
        BitBtn15Click(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.fx.messageTexts(), QStringList{"The serial port connection was lost! "});
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.ComboBox5.enabled);
        QCOMPARE(p.form.Shape1.brush, LampColour::White);
    }

    void closingShowsTheModelsPanel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("ticketPanel");
        const char *names[] = {"LD-100", "LD-12", "LD-14", "LD-16_MP3", "LD-CP01", "LD-CP02"};
        for (int m = 0; m < 6; ++m)
            QTest::newRow(names[m]) << m << (m >= 4);
    }
    void closingShowsTheModelsPanel()
    {
        QFETCH(int, model);
        QFETCH(bool, ticketPanel);
        Panel p;
        p.form.ComboBox_Type.select(model);
        BitBtn14Click(p.form);
        BitBtn17Click(p.form);
        p.form.GroupBox4.enabled = false;
        BitBtn16Click(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QVERIFY(!p.form.Check.visible);
        QCOMPARE(p.form.BitBtn17.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.ComboBox5.enabled);
        QCOMPARE(p.form.Shape1.brush, LampColour::White);
        QVERIFY(p.form.GroupBox4.enabled);
        QCOMPARE(p.form.GroupBoxCP.visible, ticketPanel);
        QCOMPARE(p.form.GroupBox4.visible, !ticketPanel);
    }

    void controllerTextDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("gb18030");
        QTest::addColumn<QString>("latin1");
        QTest::newRow("digits and tabs") << QByteArray("12\t\t30\r\n") << "12\t\t30\r\n"
                                         << "12\t\t30\r\n";
        QTest::newRow("Chinese") << QByteArray::fromHex("d6d0bdb1") << QStringLiteral("中奖")
                                 << QStringLiteral("\u00d6\u00d0\u00bd\u00b1");
    }
    void controllerTextDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, gb18030);
        QFETCH(QString, latin1);
#ifdef Q_OS_WIN
        QSKIP("Windows reads the controller's text in its ANSI code page");
#endif
        const bool haveGb = controllerTextEncoding().compare("GB18030", Qt::CaseInsensitive) == 0;
        if (!haveGb)
            QCOMPARE(controllerTextEncoding().toUpper(), QStringLiteral("ISO-8859-1"));
        QCOMPARE(controllerText(bytes), haveGb ? gb18030 : latin1);
    }
};

QTEST_GUILESS_MAIN(MonitoringPanelTest)
#include "MonitoringPanelTest.moc"
