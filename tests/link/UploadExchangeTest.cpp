// The upload conversation driven input by input: clicks, probe ticks, time-out
// ticks with the time passed in, and chunks of received bytes. No port, no
// waiting.
#include <QTest>

#include "FakeEffects.h"
#include "PlainSettings.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

// Checks a settings upload from the click to whichever ending it reaches, by comparing the bytes
// written, the texts shown and the state left behind. Apart from replyByteRule, each test builds
// its own Rig, which joins a FakeEffects to a MainForm and a hand-set clock. A full exchange must
// run in this order: click, Probe on a tick, an identity byte, DeletePattern, 3C, blocks each
// answered by AA, UploadComplete, DD, Release. Tests leave that path at a chosen point with a
// refusal, silence, an echo or a lost link. Because written messages pile up in the FakeEffects,
// takeWritten is called between steps to separate them.
const QByteArray Probe = QByteArray::fromHex("aabb017f55");
// The four commands share one five-byte shape, AA BB 01, a command byte, then 55. Only the fourth
// byte tells them apart: 7F, 9F, DD and EE.
const QByteArray DeletePattern = QByteArray::fromHex("aabb019f55");
const QByteArray UploadComplete = QByteArray::fromHex("aabb01dd55");
const QByteArray Release = QByteArray::fromHex("aabb01ee55");

// Follows the naming the host uses, so the same tests run on either kind of platform. The name
// typed into the form and the one expected in openedPorts both come from here and cannot drift
// apart.
QString hostPortName()
{
    return hostPortNaming() == PortNaming::Windows ? QStringLiteral("COM3") : QStringLiteral("ttyS0");
}

// The bytes the plain settings give for LD-12, from the layout table.
QByteArray plainLd12Frame()
{
    // The pieces add up to 121 bytes, offsets 0 to 120, which is the 0079 in the block header that
    // tests put before this frame. Two-byte values are written high byte first, so 0014 is 20 and
    // 03e8 is 1000. Adding or resizing a piece shifts every later offset and changes that length.
    QByteArray f;
    f += QByteArray(10, '\0');              // 0..9 flags and effect choices
    f += QByteArray::fromHex("0014");       // 10 time-out 20 s
    f += QByteArray::fromHex("00");         // 12 chase
    f += QByteArray::fromHex("000c");       // 13 lanes in use 12
    f += QByteArray::fromHex("0000000000"); // 15..19 style, chance, power, start, stop
    // This byte belongs to LD-12, so the frame fits only a Rig built with model 1.
    f += QByteArray::fromHex("01");         // 20 model LD-12
    f += QByteArray(14, '\0');              // 21..34 seven speed words
    f += QByteArray::fromHex("ffff");       // 35 reset total 65535
    f += QByteArray::fromHex("03e8"
                             "0000"
                             "0000"); // lane 1: win total 1000
    // Ten lanes of three two-byte words each, 10 x 6 = 60 bytes, filling offsets 43 to 102 between
    // lane 1 and lane 12.
    f += QByteArray(60, '\0');        // lanes 2..11
    f += QByteArray::fromHex("0000"
                             "0000"
                             "000c"); // lane 12: interval 12
    f += QByteArray(11, '\0');        // keys 1_1 .. 4_2
    f += QByteArray::fromHex("07");   // key 4_3
    return f;
}

// One simulated operator, form and line. The inputs call the handlers directly, so no event loop
// or real timer is involved and a test decides exactly when each one happens.
struct Rig {
    FakeEffects fx;
    // Must stay below fx: members are constructed in declaration order and form is given a
    // reference to fx. Destruction runs the other way round, so fx also outlives form.
    MainForm form{fx};
    // The only clock the exchange is given here, in milliseconds. It stands still unless a test
    // moves it, so replies sent one after another all carry the same time.
    qint64 now = 1'000'000;

    Rig(int model = 1)
    {
        form.portList.setText(hostPortName());
        setSettingsFor(form, model);
    }
    void click()
    {
        form.runHandler([this] { startUpload(form); });
    }
    // Calls the probe handler whether or not probeTimer is enabled. Tests can therefore deliver a
    // tick after an ending and check that it does nothing.
    void tick() { probeTick(form); }
    void reply(const QByteArray &hex)
    {
        // One call is one read, however many bytes the hex holds: "af3c" arrives as a single chunk
        // of two bytes, while two calls with "af" and "3c" arrive as two chunks.
        fx.pendingInput += QByteArray::fromHex(hex);
        receiveChunk(form, now);
    }
    void timeoutTick(qint64 atMs)
    {
        // The clock stays at the tick's time afterwards, so a later reply is stamped with it and
        // not with the earlier time.
        now = atMs;
        sendTimeoutTick(form, now);
    }
    // Everything written since the last call.
    QList<QByteArray> takeWritten()
    {
        // Copied before clearing, so each message is handed out once and a following check sees
        // only what came after this call. An empty result thus proves that the latest step wrote
        // nothing.
        const QList<QByteArray> out = fx.written;
        fx.written.clear();
        return out;
    }
    QString status() const { return form.statusLine.caption; }
    // The text every ending always had; a second line may follow it.
    QString statusFirstLine() const { return status().section(u'\n', 0, 0); }
    bool panelsEnabled() const { return form.generalPanel.enabled && form.ticketPanel.enabled; }
    bool linkOpen() const { return fx.isLinkOpen(); }
    // The state every ending leaves: link closed, nothing running, panels usable.
    void verifyEndedCleanly() const
    {
        // Not for a Refused ending, where the link and the send time-out stay on until the
        // time-out follows. A failing check returns from this helper only: the test is marked as
        // failed, but its next line still runs.
        QVERIFY(!fx.isLinkOpen());
        QVERIFY(!form.probeTimer.enabled);
        QVERIFY(!form.sendTimeoutTimer.enabled);
        QVERIFY(panelsEnabled());
        QCOMPARE(form.linkLight.brush, LampColour::White);
        QCOMPARE(form.uploadProgress.position, 0);
        QCOMPARE(form.upload.blockIndex, 0);
    }
    // How the exchange ended, as a value: what the command-line tool's exit
    // status and the window's texts follow.
    void verifyResult(UploadEnd end, const QString &detail = {}) const
    {
        // Checked first so that the lines below never read through an empty result. The detail
        // defaults to empty, so endings called without one are also checked to carry none.
        QVERIFY(form.upload.result);
        QCOMPARE(form.upload.result->end, end);
        QCOMPARE(form.upload.result->detail, detail);
    }
    // Click, one probe, the controller names the expected model, deletes, and
    // is ready for blocks.
    void runUntilFirstBlock(const QByteArray &identity)
    {
        // The identity has to match the Rig's model, or the exchange ends at that reply and the 3C
        // finds nothing running. On return three messages are waiting in fx.written: Probe,
        // DeletePattern and the first block.
        click();
        tick();
        reply(identity);
        reply("3c");
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named without that ending. Exchanges share nothing between tests or rows, as the
// Rig is a local in each.
class UploadExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void ld12ConversationOnTheWire()
    {
        Rig rig(1);
        rig.click();
        QVERIFY(rig.linkOpen());
        QCOMPARE(rig.fx.openedPorts, QStringList{hostPortName()});
        QVERIFY(!rig.panelsEnabled());
        QCOMPARE(rig.status(), QStringLiteral("Open TimeOut.."));
        QVERIFY(rig.form.probeTimer.enabled);
        QCOMPARE(rig.form.probeTimer.intervalMs, 1000);
        QVERIFY(rig.takeWritten().isEmpty()); // the first probe waits for the first tick

        rig.tick();
        rig.tick();
        // Each tick writes one probe, and the status carries the running count, hence "open
        // timeout2" after the second.
        QCOMPARE(rig.takeWritten(), (QList<QByteArray>{Probe, Probe}));
        QCOMPARE(rig.status(), QStringLiteral("open timeout2"));

        rig.reply("af");
        QCOMPARE(rig.form.lastReplyHex.caption, QStringLiteral("AF "));
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{DeletePattern});
        QCOMPARE(rig.status(), QStringLiteral("cheked del old run"));
        QVERIFY(!rig.form.probeTimer.enabled);
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);

        rig.reply("3c");
        // A block is AA, the frame length in two bytes with the high byte first, the frame, then
        // 55. For this frame that is 1 + 2 + 121 + 1 = 125 bytes.
        const QByteArray block = QByteArray::fromHex("aa0079") + plainLd12Frame() + QByteArray::fromHex("55");
        QCOMPARE(block.size(), 125);
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{block});
        QCOMPARE(rig.status(), QStringLiteral("del old run ,setart send"));
        QVERIFY(rig.form.sendTimeoutTimer.enabled);
        // The bar counts what has been sent, not what has been acknowledged. The whole frame fits
        // in one block, so it stands at 100 before any AA arrives.
        QCOMPARE(rig.form.uploadProgress.position, 100);

        rig.reply("aa");
        // The only block is acknowledged, so the completion goes out in place of another block.
        // The status is the index of the acknowledged block, counted from 0.
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{UploadComplete});
        QCOMPARE(rig.status(), QStringLiteral("0"));

        rig.reply("dd");
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{Release});
        QCOMPARE(rig.status(), QStringLiteral("Send OK !!!!"));
        rig.verifyEndedCleanly();
        // Success is told by the status line alone, without a message box.
        QVERIFY(rig.fx.messages.isEmpty());
        rig.verifyResult(UploadEnd::Sent);
        QCOMPARE(rig.form.upload.probeReply, QStringLiteral("AF"));
    }

    void ld100BlocksMoveTheProgressBar()
    {
        Rig rig(0);
        rig.runUntilFirstBlock("8f");
        QList<QByteArray> w = rig.takeWritten();
        QCOMPARE(w.mid(0, 2), (QList<QByteArray>{Probe, DeletePattern}));
        // Drops the probe and the deletion command, leaving the first block as the only message
        // for the loop to start with.
        w.remove(0, 2);
        QList<int> lengths, progress;
        QStringList statuses;
        // Each pass records one block, acknowledges it and takes what that brought. The size check
        // at the top comes before first(), so an exchange that stops answering fails the test
        // there instead of reading an empty list or looping on.
        for (;;) {
            QCOMPARE(w.size(), 1);
            // The completion also starts with AA and ends with 55, so it has to be recognised as a
            // whole before the message is read as a block.
            if (w.first() == UploadComplete)
                break;
            const QByteArray &b = w.first();
            QCOMPARE(quint8(b.front()), quint8(0xAA));
            QCOMPARE(quint8(b.back()), quint8(0x55));
            // Without the quint8 casts a signed char would turn C8 into -56. With them 00 C8 gives
            // 0 << 8 | 200 = 200.
            lengths << (quint8(b[1]) << 8 | quint8(b[2]));
            QCOMPARE(b.size(), lengths.last() + 4);
            // Has to be read before the acknowledgement, which sends the next block and moves the
            // bar on.
            progress << rig.form.uploadProgress.position;
            rig.reply("aa");
            statuses << rig.status();
            w = rig.takeWritten();
        }
        QCOMPARE(lengths, (QList<int>{200, 200, 200, 49}));
        // Bytes sent so far over the 649 of the whole frame, rounded down: 200 gives 30.8 and
        // shows 30, 400 gives 61.6 and shows 61, 600 gives 92.4 and shows 92, and the last 49
        // bytes make it 100.
        QCOMPARE(progress, (QList<int>{30, 61, 92, 100}));
        QCOMPARE(statuses, (QStringList{"0", "1", "2", "3"}));
    }

    void ticketFrameGoesAsTwoHundredAndSixteen_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("identity");
        // The identity is wrapped in QByteArray because a bare literal streamed into a row is
        // stored as a QString, which would not fit the column.
        QTest::newRow("LD-CP01") << 4 << QByteArray("cf");
        QTest::newRow("LD-CP02") << 5 << QByteArray("cf");
    }
    void ticketFrameGoesAsTwoHundredAndSixteen()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, identity);
        Rig rig(model);
        rig.runUntilFirstBlock(identity);
        QList<QByteArray> w = rig.takeWritten();
        // Probe, DeletePattern and the first block. The count is checked first so that w[2]
        // exists.
        QCOMPARE(w.size(), 3);
        QCOMPARE(w[2].left(3), QByteArray::fromHex("aa00c8"));
        // C8 is 200 frame bytes, plus the four of start, length and end. The remaining 16 of the
        // 216 follow in a second block of 20 bytes, whose length reads 0010.
        QCOMPARE(w[2].size(), 204);
        rig.reply("aa");
        QCOMPARE(rig.status(), QStringLiteral("0"));
        w = rig.takeWritten();
        QCOMPARE(w.size(), 1);
        QCOMPARE(w[0].left(3), QByteArray::fromHex("aa0010"));
        QCOMPARE(w[0].size(), 20);
        QCOMPARE(w[0].right(2), QByteArray::fromHex(model == 4 ? "0155" : "0055")); // ticket kind, end
        rig.reply("aa");
        QCOMPARE(rig.status(), QStringLiteral("1"));
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{UploadComplete});
    }

    // Each identity against each model: a match goes on to DeletePattern, a
    // mismatch releases the controller and ends with the text naming it.
    void identityAgainstModel_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("finalText"); // empty: a match
        const QString m100 = QStringLiteral("检测到控制器与选定控制不符 LD-100");
        const QString m1214 = QStringLiteral("检测到控制器与选定控制不符 LD-12/14");
        const QString mMp3 = QStringLiteral("检测到控制器与选定控制不符 LD-16_MP3");
        const QString mTicket = QStringLiteral("检测到控制器与选定控制不符 LD-Ticket");
        const char *codes[] = {"8f", "af", "bf", "cf"};
        const QString mismatch[] = {m1214, m100, mMp3, mTicket};
        const QList<int> matches[] = {{0}, {1, 2}, {3}, {4, 5}};
        // Crosses four codes with six models for 24 rows, of which six are matches. Both arrays
        // are indexed by the code received, so the text expected for a mismatch depends on the
        // reply and not on which wrong model was selected.
        for (int c = 0; c < 4; ++c)
            for (int model = 0; model <= 5; ++model)
                QTest::addRow("%s with model %d", codes[c], model)
                    << QByteArray(codes[c]) << model << (matches[c].contains(model) ? QString() : mismatch[c]);
    }
    void identityAgainstModel()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, model);
        QFETCH(QString, finalText);
        Rig rig(model);
        rig.click();
        rig.tick();
        rig.takeWritten();
        rig.reply(code);
        // These three hold for a match and a mismatch alike: any identity ends the probing and
        // sets the probe count back to 0.
        QVERIFY(!rig.form.probeTimer.enabled);
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);
        QCOMPARE(rig.form.upload.probeCount, 0);
        if (finalText.isEmpty()) {
            QCOMPARE(rig.takeWritten(), QList<QByteArray>{DeletePattern});
            QCOMPARE(rig.status(), QStringLiteral("cheked del old run"));
            QVERIFY(rig.linkOpen());
            QVERIFY(!rig.panelsEnabled());
        } else {
            // The controller is released before the link closes, so a mismatch still writes one
            // message, but never the deletion command. Its settings are left alone.
            QCOMPARE(rig.takeWritten(), QList<QByteArray>{Release});
            QCOMPARE(rig.status(), finalText);
            rig.verifyEndedCleanly();
            // The detail is the code as upper-case hex, "8F" for the byte 8f, the same form in
            // which probeReply keeps it.
            rig.verifyResult(UploadEnd::ModelMismatch, QString::fromLatin1(code.toUpper()));
            QCOMPARE(rig.form.upload.probeReply, QString::fromLatin1(code.toUpper()));
            QVERIFY(rig.fx.messages.isEmpty());
        }
    }

    void anonymousControllerSkipsTheModelCheck()
    {
        Rig rig(3);
        rig.click();
        rig.tick();
        rig.takeWritten();
        rig.reply("7f");
        // 7F goes on to the deletion as a matching identity would. The status "connt ok !" is what
        // tells this path from the "cheked del old run" of a checked model.
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{DeletePattern});
        QCOMPARE(rig.status(), QStringLiteral("connt ok !"));
        QVERIFY(!rig.form.probeTimer.enabled);
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);
    }

    void portThatCannotOpen()
    {
        Rig rig;
        // Has to be set before the click, since the click is what tries to open the port.
        rig.fx.openSucceeds = false;
        rig.click();
        QCOMPARE(rig.fx.messageTexts(), QStringList{"The serial port has not been opened! "});
        QCOMPARE(rig.fx.messages.first().caption, QStringLiteral("Information hints"));
        QVERIFY(!rig.linkOpen());
        QVERIFY(rig.panelsEnabled());
        QVERIFY(!rig.form.probeTimer.enabled);
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);
        QCOMPARE(rig.form.linkLight.brush, LampColour::White);
        QCOMPARE(rig.form.uploadProgress.position, 0);
        // The failed opening leaves no exchange behind: the phase is Idle, the panels are usable
        // and the operator can click again at once.
        QCOMPARE(rig.form.upload.phase, UploadPhase::Idle);
        rig.verifyResult(UploadEnd::PortNotOpened);
    }

    void noIdentityWithinElevenProbes()
    {
        Rig rig;
        rig.click();
        // Ten unanswered probes are still within the limit: the count is shown, the link stays
        // open and no message appears.
        for (int i = 1; i <= 10; ++i)
            rig.tick();
        QCOMPARE(rig.status(), QStringLiteral("open timeout10"));
        QVERIFY(rig.fx.messages.isEmpty());
        QVERIFY(rig.linkOpen());

        rig.tick();
        // The eleventh tick still writes its probe and gives up in the same call, so eleven probes
        // are on the wire and there is no twelfth tick to wait for.
        QCOMPARE(rig.takeWritten(), QList<QByteArray>(11, Probe));
        QCOMPARE(rig.fx.messageTexts(), QStringList{"Not Find pls check connt"});
        QCOMPARE(rig.fx.messages.first().caption, QStringLiteral("ERR"));
        QCOMPARE(rig.status(), QStringLiteral("Not Find pls check connt"));
        QVERIFY(!rig.linkOpen());
        QVERIFY(!rig.form.probeTimer.enabled);
        QVERIFY(rig.panelsEnabled());
        QCOMPARE(rig.form.linkLight.brush, LampColour::White);
        QCOMPARE(rig.form.upload.probeCount, 0);
        QCOMPARE(rig.form.upload.phase, UploadPhase::Idle);
        rig.verifyResult(UploadEnd::NoController);
        QVERIFY(rig.form.upload.probeReply.isEmpty());

        // The exchange is over: a controller that answers late is ignored, and
        // the operator sends again.
        rig.fx.openSucceeds = true;
        // Opens the link without starting an exchange, so that the late identity really can be
        // received. It must be ignored because of the phase and not because the link is closed.
        openPort(rig.form, PortOpening::ForHolding);
        rig.reply("af");
        QVERIFY(rig.takeWritten().isEmpty());
        QCOMPARE(rig.status(), QStringLiteral("Not Find pls check connt"));
    }

    void controllerReportsSendError()
    {
        Rig rig(0);
        rig.runUntilFirstBlock("8f");
        rig.reply("aa");
        rig.takeWritten();
        // The first block is acknowledged and the second is under way when FF arrives. The result
        // is set and the panels are freed, yet the link and the time-out timer stay on.
        rig.reply("ff");
        // Only the first line is compared here, because the settings were already deleted and the
        // status has a second line saying so.
        QCOMPARE(rig.statusFirstLine(), QStringLiteral("send err pls resend"));
        QCOMPARE(rig.form.upload.blockIndex, 0);
        QCOMPARE(rig.form.uploadProgress.position, 0);
        QVERIFY(rig.panelsEnabled());
        QVERIFY(rig.linkOpen());
        QVERIFY(rig.form.sendTimeoutTimer.enabled);
        QVERIFY(rig.takeWritten().isEmpty());
        rig.verifyResult(UploadEnd::Refused);

        // The send time-out still follows.
        rig.timeoutTick(rig.now + SendTimeoutMs + 1);
        // The time-out closes the link and replaces the earlier result, so an upload that was
        // Refused finally reads TimedOut.
        QCOMPARE(rig.statusFirstLine(), QStringLiteral("send  timeout。Pls Re send！"));
        QVERIFY(!rig.linkOpen());
        rig.verifyResult(UploadEnd::TimedOut);
    }

    void silenceOnceSendingHasBegun_data()
    {
        QTest::addColumn<QByteArrayList>("replies"); // after the click and one probe
        // The time-out already runs once the identity is accepted, before the controller has
        // confirmed the deletion.
        QTest::newRow("waiting for 3C after DeletePattern") << QByteArrayList{"af"};
        QTest::newRow("waiting for the first AA") << QByteArrayList{"af", "3c"};
        QTest::newRow("waiting for DD") << QByteArrayList{"af", "3c", "aa"};
    }
    void silenceOnceSendingHasBegun()
    {
        QFETCH(QByteArrayList, replies);
        Rig rig(1);
        rig.click();
        rig.tick();
        for (const QByteArray &r : replies)
            rig.reply(r);
        QVERIFY(rig.form.sendTimeoutTimer.enabled);
        // The clock has not moved during the replies, so this is also the time of the last one,
        // from which the silence is measured.
        const qint64 mark = rig.now;

        rig.timeoutTick(mark + 1000);
        // The limit itself is still in time. Only a tick later than SendTimeoutMs, here by 1 ms,
        // ends the exchange.
        rig.timeoutTick(mark + SendTimeoutMs);
        QVERIFY(rig.linkOpen());
        QVERIFY(rig.form.sendTimeoutTimer.enabled);

        rig.timeoutTick(mark + SendTimeoutMs + 1);
        QCOMPARE(rig.statusFirstLine(), QStringLiteral("send  timeout。Pls Re send！"));
        rig.verifyEndedCleanly();
        QVERIFY(rig.fx.messages.isEmpty());
        rig.verifyResult(UploadEnd::TimedOut);
    }

    void eachAcknowledgementRestartsTheTimeout()
    {
        Rig rig(0);
        rig.runUntilFirstBlock("8f");
        rig.now += 25000;
        rig.reply("aa");
        // This tick comes 50000 ms after the first block went out but only 25000 ms after its
        // acknowledgement. The link must still be open, since the wait is counted from the
        // acknowledgement.
        rig.timeoutTick(rig.now + 25000);
        QVERIFY(rig.linkOpen());
        QVERIFY(rig.form.sendTimeoutTimer.enabled);
    }

    void settingThatIsNotANumber_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("ordinary frame") << 0 << "timeoutSeconds" << QStringLiteral("超时时间：");
        QTest::newRow("ticket frame") << 4 << "mode3.timeoutSeconds" << QStringLiteral("模式3 超时时间");
    }
    void settingThatIsNotANumber()
    {
        QFETCH(int, model);
        QFETCH(QString, field);
        QFETCH(QString, label);
        Rig rig(model);
        // The second character is the letter o, not a zero, so the text does not convert to a
        // number.
        rig.form.edit(field)->text = QStringLiteral("2o");
        rig.click();
        QCOMPARE(rig.fx.messages.size(), 1);
        QVERIFY2(rig.fx.messages.first().text.contains(label), qPrintable(rig.fx.messages.first().text));
        // The settings are converted before anything is sent, so a bad one never reaches the point
        // where the controller deletes what it holds.
        QVERIFY(rig.fx.written.isEmpty());
        rig.verifyEndedCleanly();
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);
        // The detail holds the whole message shown, label included, so a caller without a window
        // can report the same text.
        rig.verifyResult(UploadEnd::NotConverted, rig.fx.messages.first().text);

        // Nothing runs on afterwards, and a corrected setting uploads.
        rig.form.edit(field)->text = QStringLiteral("20");
        rig.click();
        QVERIFY(rig.form.probeTimer.enabled);
        // Still the one message from the first click, so the corrected setting raised none.
        QCOMPARE(rig.fx.messages.size(), 1);
    }

    // The text shown ends at a zero byte; the replies do not.
    void chunkWithLeadingZeroShowsNothing()
    {
        Rig rig;
        rig.click();
        rig.tick();
        rig.takeWritten();
        const QString memoBefore = rig.form.statisticsText.text();
        rig.reply("00af");
        QCOMPARE(rig.form.lastReplyHex.caption, QString());
        // The read leaves a single space in the memo and an empty caption, since its text stops at
        // the zero. The AF behind it still brings DeletePattern, so replies are taken from the
        // bytes and not from the shown text.
        QCOMPARE(rig.form.statisticsText.text(), memoBefore + u' ');
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{DeletePattern});
    }

    // An adapter hands over what it holds: a reply may share a read with a
    // stray byte or with an earlier reply repeated. Every byte of a read is a
    // reply of its own, taken in order in the phase the bytes before it left,
    // so the exchange goes as if each had come alone.
    void repliesHoweverGrouped_data()
    {
        QTest::addColumn<QByteArrayList>("chunks"); // after the click and one probe
        QTest::addColumn<QList<QByteArray>>("written");
        QTest::addColumn<UploadEnd>("end");
        QTest::addColumn<bool>("settingsDeleted");
        const QByteArray block = QByteArray::fromHex("aa0079") + plainLd12Frame() + QByteArray::fromHex("55");
        // What one LD-12 upload writes after its probe. Rows expecting it check that a stray or
        // repeated byte adds no message and loses none.
        const QList<QByteArray> whole{DeletePattern, block, UploadComplete, Release};
        QTest::newRow("one reply per read")
            << QByteArrayList{"af", "3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("AF 3C in one read") << QByteArrayList{"af3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("the identity repeated with 3C")
            << QByteArrayList{"af", "af3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("a stray byte before the identity")
            << QByteArrayList{"94af", "3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("a zero before the identity")
            << QByteArrayList{"00af", "3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("a stray byte before 3C")
            << QByteArrayList{"af", "0d3c", "aa", "dd"} << whole << UploadEnd::Sent << false;
        QTest::newRow("a stray byte after 3C")
            << QByteArrayList{"af", "3c0a", "aa", "dd"} << whole << UploadEnd::Sent << false;
        // An acknowledgement after the final one asks for the completion again.
        QTest::newRow("the acknowledgement repeated with DD")
            << QByteArrayList{"af", "3c", "aa", "aadd"}
            << QList<QByteArray>{DeletePattern, block, UploadComplete, UploadComplete, Release} << UploadEnd::Sent
            << false;
        // DD ends the exchange and sets the phase to Idle, so the 3C behind it in the same read
        // finds nothing to act on.
        QTest::newRow("DD and a stray 3C")
            << QByteArrayList{"af", "3c", "aa", "dd3c"} << whole << UploadEnd::Sent << false;
        // The stray byte must not hide the FF. The settings were deleted by the earlier 3C, hence
        // true, and a refusal writes neither a completion nor a release.
        QTest::newRow("a stray byte before FF")
            << QByteArrayList{"af", "3c", "0dff"} << QList<QByteArray>{DeletePattern, block} << UploadEnd::Refused
            << true;
        QTest::newRow("every reply in one read") << QByteArrayList{"af3caadd"} << whole << UploadEnd::Sent << false;
    }
    void repliesHoweverGrouped()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QList<QByteArray>, written);
        QFETCH(UploadEnd, end);
        QFETCH(bool, settingsDeleted);
        Rig rig(1);
        rig.click();
        rig.tick();
        // Takes the probe away, so that the lists in the rows can begin with DeletePattern.
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{Probe});
        for (const QByteArray &chunk : chunks)
            rig.reply(chunk);
        QCOMPARE(rig.takeWritten(), written);
        QVERIFY(rig.form.upload.result);
        QCOMPARE(rig.form.upload.result->end, end);
        QCOMPARE(rig.form.upload.result->settingsDeleted, settingsDeleted);
        QCOMPARE(rig.form.upload.probeReply, QStringLiteral("AF"));
        // What is shown stays the read as it came.
        QString shown;
        // Rebuilds the caption from the last read, two upper-case digits and a space per byte:
        // "aadd" becomes "AA DD " and 0d becomes "0D ". The whole read is shown, even where the
        // exchange ended partway through it.
        for (const char byte : QByteArray::fromHex(chunks.constLast()))
            shown += QStringLiteral("%1 ").arg(quint8(byte), 2, 16, QChar(u'0')).toUpper();
        QCOMPARE(rig.form.lastReplyHex.caption, shown);
    }

    // Which first bytes are replies, phase by phase. Idle is any time outside
    // an exchange: before the first click and after any end.
    void replyByteRule_data()
    {
        QTest::addColumn<UploadPhase>("phase");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("counts");
        const UploadPhase exchange[] = {UploadPhase::Probing, UploadPhase::AwaitingDeletion, UploadPhase::SendingBlocks,
                                        UploadPhase::AwaitingConfirmation};
        for (const char *code : {"8F", "AF", "BF", "CF", "7F", "3C", "AA", "FF", "DD", "00", "8", ""})
            QTest::addRow("Idle %s", code) << UploadPhase::Idle << QString::fromLatin1(code) << false;
        for (UploadPhase phase : exchange) {
            // An identity code counts while probing and in no later phase, which keeps a late or
            // repeated identity from being taken for an answer to a block.
            const bool probing = phase == UploadPhase::Probing;
            for (const char *code : {"8F", "AF", "BF", "CF", "7F"})
                QTest::addRow("%s %s", phaseName(phase), code) << phase << QString::fromLatin1(code) << probing;
            // These count in all four phases of an exchange, but counting does not mean moving it
            // on: AA counts while probing, yet strayAaBeforeTheFirstProbe has one there that
            // changes nothing.
            for (const char *code : {"3C", "AA", "FF", "DD"})
                QTest::addRow("%s %s", phaseName(phase), code) << phase << QString::fromLatin1(code) << true;
            // The code has to be two upper-case digits, so "3c" and "A" fail where "3C" and "AA"
            // pass.
            for (const char *code : {"00", "3c", "A", "55", "EE"})
                QTest::addRow("%s %s", phaseName(phase), code) << phase << QString::fromLatin1(code) << false;
        }
    }
    void replyByteRule()
    {
        QFETCH(UploadPhase, phase);
        QFETCH(QString, code);
        QFETCH(bool, counts);
        QCOMPARE(replyCounts(phase, code), counts);
    }

    // On a line that sends back what is written, every message would count as
    // a reply (each begins with AA). Three bytes of the last message written
    // are its echo: the exchange ends there, sending nothing more.
    void echoOfWhatWasWritten_data()
    {
        QTest::addColumn<QByteArrayList>("before"); // replies after the first probe
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<bool>("echo");
        QTest::newRow("the probe, whole") << QByteArrayList{} << QByteArrayList{"aabb017f55"} << true;
        // The identity at the end arrives in the same read as the echo and must not rescue the
        // exchange.
        QTest::newRow("the probe and an identity") << QByteArrayList{} << QByteArrayList{"aabb017f558f"} << true;
        QTest::newRow("the deletion command") << QByteArrayList{"8f"} << QByteArrayList{"aabb019f55"} << true;
        // Three bytes are enough, and the block need not come back whole: AA 00 C8 is the start
        // byte and length of the 200-byte block just written.
        QTest::newRow("the start of a block") << QByteArrayList{"8f", "3c"} << QByteArrayList{"aa00c8"} << true;
        QTest::newRow("an acknowledgement") << QByteArrayList{"8f", "3c"} << QByteArrayList{"aa"} << false;
        QTest::newRow("an identity and noise") << QByteArrayList{} << QByteArrayList{"94", "8f"} << false;
    }
    void echoOfWhatWasWritten()
    {
        QFETCH(QByteArrayList, before);
        QFETCH(QByteArrayList, chunks);
        QFETCH(bool, echo);
        Rig rig(0);
        rig.click();
        rig.tick();
        for (const QByteArray &reply : before)
            rig.reply(reply);
        rig.takeWritten();
        for (const QByteArray &chunk : chunks)
            rig.reply(chunk);
        // The exchange goes on: no result is set and the reply brings the next message, a block
        // after AA and the deletion command after the identity.
        if (!echo) {
            QVERIFY(!rig.form.upload.result);
            QVERIFY(!rig.takeWritten().isEmpty());
            QCOMPARE(rig.form.upload.probeReply, QStringLiteral("8F")); // the identity, not the noise
            return;
        }
        // An echo ends without a Release, unlike a model mismatch, because anything written would
        // only come back again.
        QVERIFY(rig.takeWritten().isEmpty());
        rig.verifyEndedCleanly();
        rig.verifyResult(UploadEnd::LineEchoes);
        // The message box and the status line carry the same text, second line included where the
        // settings were already deleted.
        QCOMPARE(rig.fx.messageTexts(), QStringList{rig.status()});
        QVERIFY2(rig.status().contains(QStringLiteral("回显")), qPrintable(rig.status()));
    }

    // No controller answers a probe with AA, its own first byte, and no block
    // has gone out to acknowledge: however the line cuts the probe's echo,
    // its AA ends the exchange as an echo, with nothing more sent.
    void echoOfTheProbeInPieces_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArrayList>("pieces");
        // The probe itself contains 7F, the code that passes for any model. Unless the leading AA
        // ends the exchange first, the later piece holding 7F would be taken for a controller and
        // the deletion sent.
        const QList<std::pair<const char *, QByteArrayList>> cuts{
            {"pieces of 1", {"aa", "bb", "01", "7f", "55"}},
            {"pieces of 2", {"aabb", "017f", "55"}},
            {"pieces of 1 and 2", {"aa", "bb01", "7f", "55"}},
            {"AA, then the rest with an identity", {"aa", "bb017f558f"}},
        };
        // One model for each of the four identity codes, so the result cannot depend on which
        // controller was selected.
        for (int model : {0, 1, 3, 4})
            for (const auto &[name, pieces] : cuts)
                QTest::addRow("model %d, %s", model, name) << model << pieces;
    }
    void echoOfTheProbeInPieces()
    {
        QFETCH(int, model);
        QFETCH(QByteArrayList, pieces);
        Rig rig(model);
        rig.click();
        rig.tick();
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{Probe});
        // The remaining pieces are still fed in after the AA has ended the exchange. They must add
        // no message and no second notice.
        for (const QByteArray &piece : pieces)
            rig.reply(piece);
        QVERIFY(rig.takeWritten().isEmpty());
        QVERIFY(rig.form.upload.result);
        QCOMPARE(rig.form.upload.result->end, UploadEnd::LineEchoes);
        QVERIFY(!rig.form.upload.result->settingsDeleted);
        rig.verifyEndedCleanly();
        // Shows that neither the 7F inside the echo nor the 8F behind it was kept as an identity.
        QVERIFY(rig.form.upload.probeReply.isEmpty());
        QCOMPARE(rig.fx.messageTexts(), QStringList{rig.status()});
    }

    // Before the first probe nothing was written that could come back, nor a
    // block that could be acknowledged: an AA then is a stray byte.
    void strayAaBeforeTheFirstProbe()
    {
        Rig rig(1);
        rig.click();
        // No tick has come yet, so the link is open but nothing has been written. The same byte
        // after a tick would end the exchange as an echo.
        rig.reply("aa");
        QVERIFY(rig.takeWritten().isEmpty());
        QVERIFY(!rig.form.upload.result);
        QCOMPARE(rig.form.upload.phase, UploadPhase::Probing);
        rig.tick();
        rig.reply("af");
        QCOMPARE(rig.takeWritten(), (QList<QByteArray>{Probe, DeletePattern}));
    }

    void lateIdentityIsIgnored()
    {
        Rig rig(1);
        rig.click();
        rig.tick();
        rig.reply("af");
        rig.takeWritten();
        // The first AF has already ended the probing. Taking either of these as an identity again
        // would send a second deletion command.
        rig.reply("af");
        rig.reply("7f");
        QVERIFY(rig.takeWritten().isEmpty());
        QCOMPARE(rig.status(), QStringLiteral("cheked del old run"));
    }

    void patternDeletedWhileBlocksAreUnderWay()
    {
        Rig rig(0);
        rig.runUntilFirstBlock("8f");
        rig.reply("aa");
        rig.takeWritten();
        // The index now points at the second block, which is on its way.
        QCOMPARE(rig.form.upload.blockIndex, 1);
        // Moves the clock so that the check of timeMarkMs can tell a fresh mark from the one set
        // by the acknowledgement.
        rig.now += 20000;
        rig.reply("3c");
        // A 3C during sending resends nothing and starts nothing over. It only renews the time
        // mark and sets the bar, which stood at 61 for the second block, to 14.
        QVERIFY(rig.takeWritten().isEmpty());
        QCOMPARE(rig.form.upload.timeMarkMs, rig.now);
        QVERIFY(rig.form.sendTimeoutTimer.enabled);
        QCOMPARE(rig.form.uploadProgress.position, 14);
    }

    void acknowledgementAfterTheFinalOne()
    {
        Rig rig(1);
        rig.runUntilFirstBlock("af");
        rig.reply("aa");
        rig.takeWritten();
        rig.reply("aa");
        // A repeated AA brings the completion once more and leaves the index at 0, so it never
        // runs past the last block. This covers a controller that missed the first completion.
        QCOMPARE(rig.takeWritten(), QList<QByteArray>{UploadComplete});
        QCOMPARE(rig.status(), QStringLiteral("0"));
    }

    void repliesBeforeTheFirstUpload()
    {
        Rig rig;
        togglePort(rig.form); // the monitoring panel opens the port by hand
        QVERIFY(rig.linkOpen());
        // With no exchange running, each byte is shown but none is acted on. In particular neither
        // DD nor FF closes the link, which belongs to the monitoring panel here.
        for (const char *code : {"af", "3c", "aa", "dd", "ff"}) {
            rig.reply(code);
            QCOMPARE(rig.form.lastReplyHex.caption, QString::fromLatin1(code).toUpper() + u' ');
        }
        QVERIFY(rig.takeWritten().isEmpty());
        QVERIFY(rig.linkOpen());
        QCOMPARE(rig.status(), QStringLiteral("欢迎使用可编程抽奖控制器"));
    }

    void notificationAfterTheLinkClosed()
    {
        Rig rig(1);
        rig.runUntilFirstBlock("af");
        rig.reply("aa");
        rig.reply("dd");
        const QString label6 = rig.form.lastReplyHex.caption;
        const QString memo = rig.form.statisticsText.text();
        // The DD has closed the link, so this byte belongs to a notification that comes too late.
        // It must not even be shown: the caption and the memo keep the text of the last read.
        rig.fx.pendingInput = QByteArray::fromHex("3c");
        receiveChunk(rig.form, rig.now);
        QCOMPARE(rig.form.lastReplyHex.caption, label6);
        QCOMPARE(rig.form.statisticsText.text(), memo);
    }

    void newUploadStartsFromTheFirstBlock()
    {
        Rig rig(0);
        rig.runUntilFirstBlock("8f");
        rig.reply("aa");
        // "关闭" of the monitoring panel re-enables the settings mid-upload.
        closeMonitorPanel(rig.form);
        rig.now += 20000;
        rig.click();
        // The old exchange's time-out has to stop with the new click. Left running, it would
        // measure from the old time mark and could end the new upload while it is still probing.
        QVERIFY(!rig.form.sendTimeoutTimer.enabled);
        rig.tick();
        rig.reply("8f");
        rig.takeWritten();
        rig.reply("3c");
        const QList<QByteArray> w = rig.takeWritten();
        // The 3C brings a block only when the upload starts from the beginning. In
        // patternDeletedWhileBlocksAreUnderWay it comes with the index at 1 and writes nothing, so
        // a message here shows that the old position was dropped.
        QCOMPARE(w.size(), 1);
        QCOMPARE(w.first().left(3), QByteArray::fromHex("aa00c8"));
    }

    // A write that fails, or a port that vanishes, ends whatever runs once.
    void linkLostWhileOpen_data()
    {
        // Also the index of the input that fails when byFailedWrite is set, so it has to stay
        // below the four inputs: 0 makes the tick's probe fail, 2 the block that 3C asks for.
        QTest::addColumn<int>("step"); // inputs before the failure
        QTest::addColumn<bool>("byFailedWrite");
        QTest::newRow("probe write fails") << 0 << true;
        QTest::newRow("block write fails") << 2 << true;
        QTest::newRow("port vanishes while probing") << 0 << false;
        QTest::newRow("port vanishes while sending") << 3 << false;
    }
    void linkLostWhileOpen()
    {
        QFETCH(int, step);
        QFETCH(bool, byFailedWrite);
        Rig rig(0);
        rig.click();
        const std::function<void()> inputs[]
            = {[&] { rig.tick(); }, [&] { rig.reply("8f"); }, [&] { rig.reply("3c"); }, [&] { rig.reply("aa"); }};
        for (int i = 0; i < step; ++i)
            inputs[i]();
        // Puts the monitoring controls into the state they have while the port is held open, so
        // the checks below can see them being reset.
        rig.form.portButton.caption = QStringLiteral("关闭串口");
        rig.form.portList.enabled = false;
        if (byFailedWrite) {
            // Set only after the earlier inputs have been written, so that exactly the chosen
            // write fails.
            rig.fx.writeSucceeds = false;
            inputs[step]();
        } else {
            linkLost(rig.form);
        }
        QCOMPARE(rig.fx.messages.size(), 1);
        // The first line is compared because the rows that get as far as 3C add a second one about
        // the deleted settings.
        QCOMPARE(rig.fx.messages.first().text.section(u'\n', 0, 0), QStringLiteral("串口连接已断开！"));
        QCOMPARE(rig.statusFirstLine(), QStringLiteral("串口连接已断开！"));
        rig.verifyEndedCleanly();
        QVERIFY(rig.form.upload.phase != UploadPhase::Probing);
        QCOMPARE(rig.form.portButton.caption, QStringLiteral("打开串口"));
        QVERIFY(rig.form.portList.enabled);
        rig.verifyResult(UploadEnd::LinkLost);

        // Later notifications of the same failure, and ticks, change nothing.
        linkLost(rig.form);
        rig.tick();
        // Well past the time-out, yet the link lost earlier stays the reported ending: no TimedOut
        // text replaces it.
        rig.timeoutTick(rig.now + 2 * SendTimeoutMs);
        QCOMPARE(rig.fx.messages.size(), 1);
        QCOMPARE(rig.statusFirstLine(), QStringLiteral("串口连接已断开！"));
    }

    // Once the controller has deleted its settings ("3C"), an upload that
    // fails leaves it with none: the ending's own text says so on a second
    // line, and the send button is ready for the resend.
    void failedUploadSaysWhatItLeftBehind_data()
    {
        QTest::addColumn<QByteArrayList>("replies"); // after the click and one probe
        QTest::addColumn<QString>("failure");        // "ff", "timeout" or "lost"
        QTest::addColumn<QString>("text");           // the ending's own text
        QTest::addColumn<bool>("deleted");
        const QString refused = QStringLiteral("send err pls resend");
        const QString timedOut = QStringLiteral("send  timeout。Pls Re send！");
        const QString lost = QStringLiteral("串口连接已断开！");
        QTest::newRow("refused before deleting") << QByteArrayList{"af"} << "ff" << refused << false;
        QTest::newRow("refused a block") << QByteArrayList{"af", "3c"} << "ff" << refused << true;
        QTest::newRow("refused the completion") << QByteArrayList{"af", "3c", "aa"} << "ff" << refused << true;
        QTest::newRow("silent before deleting") << QByteArrayList{"af"} << "timeout" << timedOut << false;
        QTest::newRow("silent after a block") << QByteArrayList{"af", "3c"} << "timeout" << timedOut << true;
        QTest::newRow("silent after the completion")
            << QByteArrayList{"af", "3c", "aa"} << "timeout" << timedOut << true;
        // The refusal comes first and the time-out ends it again. The new text must still mention
        // the deletion, so that knowledge has to survive from one ending to the next.
        QTest::newRow("time-out after the refusal")
            << QByteArrayList{"af", "3c", "ff"} << "timeout" << timedOut << true;
        QTest::newRow("lost while probing") << QByteArrayList{} << "lost" << lost << false;
        QTest::newRow("lost before deleting") << QByteArrayList{"af"} << "lost" << lost << false;
        QTest::newRow("lost while sending") << QByteArrayList{"af", "3c"} << "lost" << lost << true;
    }
    void failedUploadSaysWhatItLeftBehind()
    {
        QFETCH(QByteArrayList, replies);
        QFETCH(QString, failure);
        QFETCH(QString, text);
        QFETCH(bool, deleted);
        Rig rig(1);
        rig.click();
        rig.tick();
        for (const QByteArray &r : replies)
            rig.reply(r);
        if (failure == QLatin1String("ff"))
            rig.reply("ff");
        else if (failure == QLatin1String("timeout"))
            rig.timeoutTick(rig.now + SendTimeoutMs + 1);
        else
            linkLost(rig.form);

        // The second line appears only if a 3C was received. A failure before that leaves the
        // controller's settings in place, and the text stays as it is.
        const QString shown = deleted ? text + QStringLiteral("\n控制器原有设置已删除，须重新发送设置") : text;
        QCOMPARE(rig.status(), shown);
        // Only a lost link raises a message box, with the same two lines as the status. A refusal
        // and a time-out are shown on the status line alone.
        QCOMPARE(rig.fx.messageTexts(), failure == QLatin1String("lost") ? QStringList{shown} : QStringList{});
        QVERIFY(rig.form.upload.result);
        QCOMPARE(rig.form.upload.result->settingsDeleted, deleted);
        QVERIFY(rig.panelsEnabled());
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include is required because a
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(UploadExchangeTest)
#include "UploadExchangeTest.moc"
