// The monitoring panel: the port toggle, the download request, the automatic
// repetition and the text the controller sends.
#include <QTest>

#include "FakeEffects.h"
#include "PlainSettings.h"
#include "link/ControllerText.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

const QString Header = QStringLiteral("路数\t\t抽中数\t\t间隔数\t\t设置中奖数\t 放奖数\t\t放奖间隔 \r\n");
// The six bytes that ask the controller for its statistics; the tests count their appearances in
// the fake link's written chunks.
const QByteArray Request = QByteArray::fromHex("aacc02eebb55");

// A form wired to a fake link, made afresh for each test. fx must stay declared before form:
// members are built in order of declaration, and form is constructed from fx.
struct Panel {
    FakeEffects fx;
    MainForm form{fx};
    Panel()
    {
        // The port name has to suit the naming of the host the tests run on, so it is chosen at
        // run time.
        form.portList.setText(hostPortNaming() == PortNaming::Windows ? QStringLiteral("COM2")
                                                                      : QStringLiteral("ttyS0"));
    }
    // Plays the part of bytes arriving on the line: they are queued in the fake link, then the
    // form's receive handler is run once, as one chunk.
    void receive(const QByteArray &bytes)
    {
        fx.pendingInput += bytes;
        receiveChunk(form, 0);
    }
};

} // namespace

class MonitoringPanelTest : public QObject {
    Q_OBJECT

private slots:
    // The monitoring panel takes the place of the ticket panel, while the general panel stays
    // visible. Geometry is checked as well, since the panel is placed by the call.
    void showingThePanel()
    {
        Panel p;
        p.form.ticketPanel.visible = true;
        openMonitorPanel(p.form);
        QVERIFY(p.form.monitorPanel.visible);
        QCOMPARE(p.form.monitorPanel.geometry.topLeft(), QPoint(3, 77));
        QCOMPARE(p.form.monitorPanel.geometry.size(), QSize(668, 607));
        QVERIFY(!p.form.ticketPanel.visible);
        QVERIFY(p.form.generalPanel.visible);
    }

    // One button does both jobs, deciding by whether the link is open. While it is open the port
    // choice is locked and the lamp is red; closing undoes both.
    void portToggle()
    {
        Panel p;
        togglePort(p.form);
        QVERIFY(p.fx.isLinkOpen());
        QCOMPARE(p.form.portButton.caption, QStringLiteral("关闭串口"));
        QVERIFY(!p.form.portList.enabled);
        QCOMPARE(p.form.linkLight.brush, LampColour::Red);
        QVERIFY(!p.form.probeTimer.enabled); // opening here starts no probing

        // Stands for a panel that was locked earlier, to show that closing the port also unlocks
        // it.
        p.form.generalPanel.enabled = false;
        togglePort(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.portList.enabled);
        QCOMPARE(p.form.linkLight.brush, LampColour::White);
        QVERIFY(p.form.generalPanel.enabled);
    }

    // A failed opening must leave the button and the port list as they were, so the operator can
    // pick another port and press again.
    void portToggleWhenOpenFails()
    {
        Panel p;
        p.fx.openSucceeds = false;
        togglePort(p.form);
        QCOMPARE(p.fx.messageTexts(), QStringList{"The serial port has not been opened! "});
        QCOMPARE(p.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.portList.enabled);
    }

    // The header is written whether or not the port is open, and a closed port is passed over
    // without a message. Only the request depends on the link.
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
            togglePort(p.form);
        requestStatistics(p.form);
        QCOMPARE(p.form.statisticsText.text(), Header);
        QCOMPARE(p.fx.written, open ? QList<QByteArray>{Request} : QList<QByteArray>{});
        QVERIFY(p.fx.messages.isEmpty());
    }

    // Each chunk is added to the view with one space after it, and the hex caption shows the
    // latest chunk alone. A zero byte ends the chunk, so "junk" reaches neither of them.
    void receivedTextFollowsTheHeader()
    {
        Panel p;
        togglePort(p.form);
        requestStatistics(p.form);
        const int replaced = p.form.statisticsText.replacements();
        p.receive("1\t\t5\t\t3\r\n");
        // The length is given because the text holds a zero byte, at which a plain C string would
        // stop.
        p.receive(QByteArray("2\t\t0\0junk", 10));
        QCOMPARE(p.form.statisticsText.text(), Header + "1\t\t5\t\t3\r\n 2\t\t0 ");
        QCOMPARE(p.form.lastReplyHex.caption, QStringLiteral("32 09 09 30 "));
        // Received text is appended: the view adds it to what it shows.
        QCOMPARE(p.form.statisticsText.replacements(), replaced);

        // A second press starts again from the bare header.
        requestStatistics(p.form);
        QCOMPARE(p.form.statisticsText.text(), Header);
        QCOMPARE(p.form.statisticsText.replacements(), replaced + 1);
        // The second request is written as soon as the first, as the fake line counts as quiet
        // here.
        QCOMPARE(p.fx.written, (QList<QByteArray>{Request, Request}));
    }

    // "下载数据" while the line still carries an earlier answer: the header at
    // once, the request only once the line has been silent 300 ms (checked
    // every 50 ms), or after 3 s of a line that never settles. What arrives
    // meanwhile is shown, but is no part of the new download.
    void requestWaitsForTheLineToSettle_data()
    {
        QTest::addColumn<qint64>("quietAtPress"); // ms the line has been silent
        QTest::addColumn<int>("busyTicks");       // ticks the line stays busy; -1 for ever
        QTest::addColumn<bool>("portClosed");     // the port button closes the port meanwhile
        QTest::addColumn<int>("ticksToWrite");    // 0 at once; -1 never
        QTest::newRow("line silent 300 ms: at once") << qint64(300) << 0 << false << 0;
        QTest::newRow("line silent 299 ms: at the next tick") << qint64(299) << 0 << false << 1;
        QTest::newRow("an answer still arriving") << qint64(5) << 4 << false << 5;
        QTest::newRow("a line that never settles: after 3 s") << qint64(0) << -1 << false << 60;
        QTest::newRow("port closed meanwhile: never") << qint64(5) << 4 << true << -1;
    }
    void requestWaitsForTheLineToSettle()
    {
        QFETCH(qint64, quietAtPress);
        QFETCH(int, busyTicks);
        QFETCH(bool, portClosed);
        QFETCH(int, ticksToWrite);
        const QByteArray earlier("73\t\t1\t\t2\t\t3\t 4\t\t5 \r\n");
        Panel p;
        togglePort(p.form);
        p.fx.quietMs = quietAtPress;
        requestStatistics(p.form);
        QCOMPARE(p.form.statisticsText.text(), Header);
        const auto requests = [&] { return p.fx.written.count(Request); };
        // Closing the port leaves the waiting timer running; the next tick finds the link closed
        // and gives the request up. That is why one tick is still expected in this row.
        if (portClosed)
            togglePort(p.form);
        int ticks = 0;
        // The limit of 100 lies above the longest wait of 60, so a request that never goes out
        // fails the checks below instead of hanging the test.
        while (ticks < 100 && requests() == 0 && p.form.statisticsRequestTimer.enabled) {
            QCOMPARE(p.form.statisticsRequestTimer.intervalMs, 50);
            // The earlier answer is fed before the tick, so even the tick that writes the request
            // has text ahead of it. The view must then hold it once per tick.
            p.receive(earlier);
            // The quiet time is set after the chunk, because it is what the tick reads. -1 keeps
            // the line busy for good; otherwise ticks 0 to busyTicks - 1 see 5 ms and the next one
            // sees the full quiet time.
            p.fx.quietMs = busyTicks < 0 || ticks < busyTicks ? 5 : StatisticsRequestQuietMs;
            statisticsRequestTick(p.form);
            ++ticks;
        }
        QCOMPARE(requests(), ticksToWrite < 0 ? 0 : 1);
        QCOMPARE(ticks, ticksToWrite < 0 ? 1 : ticksToWrite);
        QVERIFY(!p.form.statisticsRequestTimer.enabled);
        QVERIFY(!p.form.statisticsRequestWaiting);
        if (ticksToWrite < 0)
            return;
        QCOMPARE(p.form.statisticsRequests, 1);
        QCOMPARE(p.form.statisticsText.text().count(QString::fromLatin1(earlier)), ticksToWrite);
        p.receive("1\t\t3\r\n");
        // statisticsReceived starts over when the request is written, so the earlier answers that
        // remain visible in the view are not in it.
        QCOMPARE(p.form.statisticsReceived, QByteArray("1\t\t3\r\n"));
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
        togglePort(p.form);
        requestStatistics(p.form);
        // The request itself is dropped from the record, so anything found there afterwards was
        // sent in answer to the text.
        p.fx.written.clear();
        p.receive(text.left(cut));
        p.receive(text.mid(cut));
        QCOMPARE(p.form.statisticsText.text(),
                 Header + QString::fromLatin1(text.left(cut)) + u' ' + QString::fromLatin1(text.mid(cut)) + u' ');
        QVERIFY(p.fx.written.isEmpty());
        QVERIFY(p.fx.isLinkOpen());
    }

    // Ticking the box starts a 10 s timer but sends nothing yet: after the first tick there is
    // exactly one request. That tick also clears old text back to the header, like a press of the
    // button.
    void autoDownload()
    {
        Panel p;
        togglePort(p.form);
        p.form.autoDownload.checked = true;
        autoDownloadToggled(p.form);
        QVERIFY(p.form.autoDownloadTimer.enabled);
        QCOMPARE(p.form.autoDownloadTimer.intervalMs, 10000);

        p.receive("old");
        autoDownloadTick(p.form);
        QCOMPARE(p.form.statisticsText.text(), Header);
        QCOMPARE(p.fx.written, QList<QByteArray>{Request});

        // Hiding the panel does not stop the repetition.
        closeMonitorPanel(p.form);
        QVERIFY(p.form.autoDownloadTimer.enabled);

        p.form.autoDownload.checked = false;
        autoDownloadToggled(p.form);
        QVERIFY(!p.form.autoDownloadTimer.enabled);
    }

    // An automatic request that falls due during an upload would put the
    // controller's text among its replies: it waits for the end, and goes
    // out then if "自动下载" is still ticked and the link still open.
    void autoDownloadWaitsForTheUploadToEnd_data()
    {
        QTest::addColumn<QByteArray>("end");       // the controller's last reply
        QTest::addColumn<bool>("untick");          // the operator unticks meanwhile
        QTest::addColumn<bool>("requestAtTheEnd"); // one request once it has ended
        QTest::newRow("sent: the link closes") << QByteArray("dd") << false << false;
        QTest::newRow("refused: the link stays open") << QByteArray("ff") << false << true;
        QTest::newRow("unticked during the upload") << QByteArray("ff") << true << false;
    }
    void autoDownloadWaitsForTheUploadToEnd()
    {
        QFETCH(QByteArray, end);
        QFETCH(bool, untick);
        QFETCH(bool, requestAtTheEnd);
        Panel p;
        setSettingsFor(p.form, 1);
        p.form.autoDownload.checked = true;
        autoDownloadToggled(p.form);
        // The upload is started through runHandler, the way the form runs an operator's action.
        p.form.runHandler([&] { startUpload(p.form); });
        const QList<QByteArray> replies{QByteArray::fromHex("af"), QByteArray::fromHex("3c"),
                                        QByteArray::fromHex("aa")};
        autoDownloadTick(p.form);
        // The replies af, 3c and aa walk the exchange forward, with a tick after each, so holding
        // back is checked at each stage and not just at the start.
        for (const QByteArray &reply : replies) {
            probeTick(p.form);
            p.receive(reply);
            autoDownloadTick(p.form);
        }
        QVERIFY(!p.fx.written.contains(Request));
        p.form.autoDownload.checked = !untick;
        // The count is taken before the last reply so that just the chunks written because of it
        // are searched.
        const qsizetype before = p.fx.written.size();
        p.receive(QByteArray::fromHex(end));
        QCOMPARE(p.form.upload.phase, UploadPhase::Idle);
        QCOMPARE(p.fx.written.mid(before).count(Request), requestAtTheEnd ? 1 : 0);
        if (requestAtTheEnd)
            QCOMPARE(p.fx.written.last(), Request);
        // The held mark must be gone in each outcome; left set, it could send a request at the end
        // of some later upload.
        QVERIFY(!p.form.statisticsRequestHeld);

        // Later ticks go out as before, while the link is open.
        p.form.autoDownload.checked = true;
        // The box is ticked again for all rows, so the link alone decides here: after ff it is
        // open and a tick sends, after dd it is closed and nothing is written.
        p.fx.written.clear();
        autoDownloadTick(p.form);
        QCOMPARE(p.fx.written.count(Request), p.fx.isLinkOpen() ? 1 : 0);
    }

    // With the panel closed nothing shows that requests still go out.
    void autoDownloadNoticeWhileThePanelIsClosed_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<bool>("notice");
        QTest::newRow("ticked, panel closed") << true << false << true;
        QTest::newRow("ticked, panel shown") << true << true << false;
        QTest::newRow("not ticked") << false << false << false;
    }
    void autoDownloadNoticeWhileThePanelIsClosed()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, panelShown);
        QFETCH(bool, notice);
        Panel p;
        p.form.autoDownload.checked = ticked;
        p.form.monitorPanel.visible = panelShown;
        QCOMPARE(autoDownloadNotice(p.form).isEmpty(), !notice);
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
        // A complete upload is run first, so that any state it left behind would make the later
        // text count as a reply.
        p.form.runHandler([&] { startUpload(p.form); });
        QVERIFY(p.fx.isLinkOpen());
        p.receive(QByteArray::fromHex("af"));
        p.receive(QByteArray::fromHex("3c"));
        p.receive(QByteArray::fromHex("aa"));
        p.receive(QByteArray::fromHex("dd")); // Send OK: the exchange is over
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.form.upload.phase, UploadPhase::Idle);

        openMonitorPanel(p.form);
        // The link was closed when the upload succeeded, so the port has to be opened again before
        // text can be asked for.
        togglePort(p.form);
        requestStatistics(p.form);
        p.fx.written.clear();
        // The status line still shows how the upload ended; later text must not change it.
        const QString status = p.form.statusLine.caption;
        p.receive(chunk);
        QVERIFY(p.fx.written.isEmpty());
        QVERIFY(p.fx.isLinkOpen());
        QCOMPARE(p.form.portButton.caption, QStringLiteral("关闭串口"));
        QVERIFY(!p.form.sendTimeoutTimer.enabled);
        QVERIFY(!p.form.probeTimer.enabled);
        QCOMPARE(p.form.statusLine.caption, status);
        // The expected text uses the same decoder as the panel, since bytes such as 8f read
        // differently depending on the encodings the host offers.
        QCOMPARE(p.form.statisticsText.text(), Header + controllerText(chunk) + u' ');
    }

    // Here the port opens but the write fails. The link is then closed and the controls go back to
    // their closed state, so the next press of the button opens the port anew.
    void downloadOnAPortThatFails()
    {
        Panel p;
        togglePort(p.form);
        p.fx.writeSucceeds = false;
        requestStatistics(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QCOMPARE(p.fx.messageTexts(), QStringList{"串口连接已断开！"});
        QCOMPARE(p.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.portList.enabled);
        QCOMPARE(p.form.linkLight.brush, LampColour::White);
    }

    // The last two entries, 4 and 5, are the ticket models and get the ticket panel; 0 to 3 get
    // the general one.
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
        p.form.modelList.select(model);
        openMonitorPanel(p.form);
        togglePort(p.form);
        // Closing the panel must also close the port and unlock the general panel, so both are put
        // in the opposite state first.
        p.form.generalPanel.enabled = false;
        closeMonitorPanel(p.form);
        QVERIFY(!p.fx.isLinkOpen());
        QVERIFY(!p.form.monitorPanel.visible);
        QCOMPARE(p.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(p.form.portList.enabled);
        QCOMPARE(p.form.linkLight.brush, LampColour::White);
        QVERIFY(p.form.generalPanel.enabled);
        QCOMPARE(p.form.ticketPanel.visible, ticketPanel);
        QCOMPARE(p.form.generalPanel.visible, !ticketPanel);
    }

    // The expected text depends on the host: GB18030 where it is available, otherwise Latin-1,
    // which turns each byte into one character. ASCII reads the same in both; the four bytes
    // d6d0bdb1 are two characters in the first and four in the second.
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
        // When GB18030 is absent the fallback must be Latin-1 by name, so an unexpected third
        // encoding fails here rather than at the text comparison.
        if (!haveGb)
            QCOMPARE(controllerTextEncoding().toUpper(), QStringLiteral("ISO-8859-1"));
        QCOMPARE(controllerText(bytes), haveGb ? gb18030 : latin1);
    }
};

QTEST_GUILESS_MAIN(MonitoringPanelTest)
#include "MonitoringPanelTest.moc"
