// Golden bytes of the settings frames, written from the layout tables by hand.
#include <QTest>

#include "FakeEffects.h"
#include "Ld100GoldenFrame.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

// Gives the ticket tests a known base: the listed fields are put to entry 0, text "0" or unticked,
// so a test sets just the fields it checks and can expect zero bytes elsewhere. A field added to
// the ticket frame must be zeroed here too, or the zero-run comparisons depend on the form's
// defaults.
void setTicketSettingsToZero(MainForm &form, int model)
{
    form.modelList.select(model);
    for (TicketRow &row : form.ticket) {
        row.powerOnEffect.select(0);
        row.drawEffect.select(0);
        row.winEffect.select(0);
        row.timeoutSeconds.text = QStringLiteral("0");
        row.timeoutEffect.select(0);
        for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
            count->setText(QStringLiteral("0"));
        row.append.checked = false;
    }
    for (EditState *speed : form.speedEdits())
        speed->text = QStringLiteral("0");
    form.manualDraw.checked = false;
}

// Cuts the form's frame buffer down to the bytes that count as sent. The size tests tie the two
// views together: the array holds lastIndex + 1 bytes.
QByteArray frameOf(MainForm &form)
{
    return frameBytes(form.frame);
}

} // namespace

class FrameEncodingTest : public QObject {
    Q_OBJECT

private slots:
    // From zero up, a word is the low 16 bits, high byte first: 70000 - 65536 = 4464 = 0x1170.
    // Negative values do not follow two's complement: -1 gives 00ff, not ffff, and -300 gives
    // ffff, not fed4. Replacing the rule with a plain 16-bit cast would therefore change what goes
    // on the wire.
    void wordRule_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero") << 0 << QByteArray::fromHex("0000");
        QTest::newRow("1000") << 1000 << QByteArray::fromHex("03e8");
        QTest::newRow("65535") << 65535 << QByteArray::fromHex("ffff");
        QTest::newRow("65536 keeps the low 16 bits") << 65536 << QByteArray::fromHex("0000");
        QTest::newRow("70000") << 70000 << QByteArray::fromHex("1170");
        QTest::newRow("-1") << -1 << QByteArray::fromHex("00ff");
        QTest::newRow("-256") << -256 << QByteArray::fromHex("ff00");
        QTest::newRow("-300") << -300 << QByteArray::fromHex("ffff");
        QTest::newRow("-65536 has zero low 16 bits") << -65536 << QByteArray::fromHex("0000");
        QTest::newRow("most negative") << qint32(INT32_MIN) << QByteArray::fromHex("0000");
    }
    void wordRule()
    {
        QFETCH(qint32, value);
        QFETCH(QByteArray, bytes);
        const WordBytes w = wordBytes(value);
        // The two bytes are joined high first, the order in which the frames carry a word, so the
        // table can be read as wire bytes.
        QCOMPARE(QByteArray(1, char(w.high)) + char(w.low), bytes);
    }

    // The sizes follow from 37 leading bytes, 6 bytes a lane and 12 key bytes. LD-12 gives 37 + 12
    // * 6 + 12 = 121, LD-14 gives 37 + 84 + 12 = 133 and LD-100 gives 37 + 600 + 12 = 649.
    // LD-16_MP3 also sends a hundred lanes, but has one more leading byte, hence 650.
    void frameSizeFollowsModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("size");
        QTest::newRow("LD-100") << 0 << 649;
        QTest::newRow("LD-12") << 1 << 121;
        QTest::newRow("LD-14") << 2 << 133;
        QTest::newRow("LD-16_MP3") << 3 << 650;
        QTest::newRow("no model selected sends twelve lanes") << -1 << 121;
    }
    void frameSizeFollowsModel()
    {
        QFETCH(int, model);
        QFETCH(int, size);
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, model);
        encodeSettingsFrame(form);
        // lastIndex is the index of the last byte, not a count, so it stays one below the size.
        QCOMPARE(form.frame.lastIndex, size - 1);
        QCOMPARE(frameOf(form).size(), size);
    }

    // Compares the whole 649-byte frame at once, so a byte that moves or changes anywhere fails
    // here even when the narrower tests below do not look at it.
    void ld100GoldenBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 0);
        setLd100GoldenPrizes(form);
        encodeSettingsFrame(form);
        QCOMPARE(frameOf(form), ld100GoldenFrame());
    }

    // For this model runOption takes a byte of its own at 20, between stopMode at 19 and the model
    // number at 21. What follows moves up by one: the speeds start at 22 instead of 21 and the
    // first lane at 38 instead of 37.
    void ld16Mp3InsertsStopModeAndShiftsByOne()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 3);
        form.stopMode.select(1);
        form.runOption.select(0);
        // Index 1 is the first lane: its winTotal is expected at 38, where the lane blocks begin.
        // The two bytes differ so that a swapped order shows.
        form.prize.winTotal[1] = 0x0102;
        encodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.size(), 650);
        QCOMPARE(frame.mid(17, 5),
                 QByteArray::fromHex("0001"  // DYS, UerType
                                     "01"    // stopMode
                                     "00"    // runOption
                                     "03")); // model
        QCOMPARE(frame.mid(22, 16), QByteArray::fromHex("0064 001e 0003 0032 0050 02bc 0001 ffff"));
        QCOMPARE(frame.mid(38, 2), QByteArray::fromHex("0102"));
        // A hundred lanes of 6 bytes from 38 end at 638, so the twelve key bytes run from there to
        // the end of the frame.
        QCOMPARE(frame.mid(638), QByteArray::fromHex("2c0102030405060708090a0b"));
    }

    // Counterpart of the LD-16_MP3 test: stopMode is at 19 and the model number follows directly
    // at 20. runOption is left without a selection, which would show up as a wrong byte at 20 if
    // it were sent here.
    void ordinaryModelsPutStopModeAt19()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 2);
        form.stopMode.select(0);
        form.runOption.select(-1); // not carried for this model
        encodeSettingsFrame(form);
        QCOMPARE(frameOf(form).mid(19, 2), QByteArray::fromHex("0002"));
    }

    // The number of lane blocks comes from the model, while the lane count chosen by the operator
    // travels as a value of its own at 13. With ten lanes in use, LD-12 still sends twelve blocks.
    void smallModelsSendTheirOwnLaneCount_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("lanes");
        QTest::newRow("LD-12 with ten lanes in use") << 1 << 12;
        QTest::newRow("LD-14 with ten lanes in use") << 2 << 14;
    }
    void smallModelsSendTheirOwnLaneCount()
    {
        QFETCH(int, model);
        QFETCH(int, lanes);
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, model);
        form.laneCountList.setText(QStringLiteral("10"));
        // One mark goes into the last lane that must be sent and one into the lane just past it,
        // so a loop that stops early or runs one too far is caught.
        form.prize.releaseInterval[lanes] = 0x0A0B;
        form.prize.winTotal[lanes + 1] = 0x0C0D;
        encodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.mid(13, 2), QByteArray::fromHex("000a"));
        // Lanes count from 1 and blocks are 6 bytes from 37, so lane 12 starts at 37 + 66 = 103
        // and lane 14 at 37 + 78 = 115. The release interval is the last word of the block.
        const int lastLane = 37 + 6 * (lanes - 1);
        QCOMPARE(frame.mid(lastLane, 6), QByteArray::fromHex("000000000a0b"));
        QCOMPARE(frame.mid(lastLane + 6, 1), QByteArray::fromHex("2c")); // keys follow at once
    }

    // A number too large or negative is no error: it goes through the word rule as it is, so 65536
    // is sent as 0000. Text that is not a number is refused instead, as
    // badFieldStopsEncodingAndNamesIt shows.
    void fieldValuesAreCutNotRefused_data()
    {
        QTest::addColumn<QString>("timeOut");
        QTest::addColumn<QByteArray>("bytes10to11");
        QTest::newRow("20") << QStringLiteral("20") << QByteArray::fromHex("0014");
        QTest::newRow("65536") << QStringLiteral("65536") << QByteArray::fromHex("0000");
        QTest::newRow("-1") << QStringLiteral("-1") << QByteArray::fromHex("00ff");
        QTest::newRow("leading zeros") << QStringLiteral("0020") << QByteArray::fromHex("0014");
    }
    void fieldValuesAreCutNotRefused()
    {
        QFETCH(QString, timeOut);
        QFETCH(QByteArray, bytes10to11);
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 0);
        form.timeoutSeconds.text = timeOut;
        encodeSettingsFrame(form);
        QCOMPARE(frameOf(form).mid(10, 2), bytes10to11);
    }

    // Choices and keys are single bytes. Text that stands for no list entry is sent as ff, the
    // same byte a key of -1 gives. With LD-12 the keys start at 37 + 72 = 109, so key 0 is at 109
    // and key 11 at 120.
    void choiceWithNoEntryAndKeyBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 1);
        form.idleEffect.setText(QStringLiteral("typed"));
        form.remoteKeys[0].setText(QStringLiteral("0"));
        form.remoteKeys[11].setText(QStringLiteral("-1"));
        encodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.mid(8, 1), QByteArray::fromHex("ff"));
        QCOMPARE(frame.mid(109, 1), QByteArray::fromHex("00"));
        QCOMPARE(frame.mid(120, 1), QByteArray::fromHex("ff"));
    }

    // The rows cover both kinds of input, edits and combo boxes. The lane count holds the letter
    // O, not a zero, and the speed has a leading blank, which is refused although leading zeros
    // are accepted.
    void badFieldStopsEncodingAndNamesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty time-out") << QStringLiteral("timeoutSeconds") << QString()
                                        << QStringLiteral("超时时间：");
        QTest::newRow("letters in the lane count")
            << QStringLiteral("laneCountList") << QStringLiteral("4O") << QStringLiteral("抽奖路数:");
        QTest::newRow("blank in a speed")
            << QStringLiteral("initialSpeed") << QStringLiteral(" 700") << QStringLiteral("初始速度:");
        QTest::newRow("letters in a remote key")
            << QStringLiteral("remoteKey4_3") << QStringLiteral("x") << QStringLiteral("Key4: 第3个");
    }
    void badFieldStopsEncodingAndNamesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 1);
        // A good LD-12 frame of 121 bytes comes first, then the failing attempt uses LD-100. An
        // encoder that wrote into the form's frame before it had read the fields would leave a
        // different size or different bytes behind.
        encodeSettingsFrame(form);
        const QByteArray before = frameOf(form);

        setOrdinarySettings(form, 0);
        // The table names fields by string; a name that is no edit gives null here and is then
        // looked up among the combo boxes.
        if (EditState *edit = form.edit(field))
            edit->text = text;
        else
            form.comboBox(field)->setText(text);
        try {
            encodeSettingsFrame(form);
            QFAIL("the encoding went through");
        } catch (const ConversionError &e) {
            QCOMPARE(e.field(), label);
            QVERIFY(e.message().contains(label));
        }
        QCOMPARE(frameOf(form), before); // the previous encoding is intact
    }

    // The frame is ten rows of 20 bytes, then 16 bytes of common settings, 216 in all. A row
    // carries 11 bytes of values, with the time-out as its one word, and 9 zero bytes.
    void ticketFrameGoldenBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        TicketRow &first = form.ticket[0];
        first.powerOnEffect.select(1);
        first.drawEffect.select(6);
        first.winEffect.select(-1);
        first.timeoutSeconds.text = QStringLiteral("20");
        first.timeoutEffect.select(4);
        first.redSum.setText(QStringLiteral("36"));
        first.redOut.setText(QStringLiteral("7"));
        // Counts are sent as one byte, so 300 is cut to 300 - 256 = 44 = 0x2c.
        first.blueSum.setText(QStringLiteral("300"));
        first.blueOut.setText(QStringLiteral("1"));
        first.append.checked = true;
        // The last row starts at 9 * 20 = 180 and its time-out lies 3 bytes in, at 183. A value
        // beyond 16 bits shows that the word rule applies here too: 70000 becomes 1170.
        form.ticket[9].timeoutSeconds.text = QStringLiteral("70000");
        const QStringList speeds{"100", "30", "1", "3", "50", "80", "700"}; // JaShu JS JSBS BCQS ZKSD ZMSD INIT
        const auto edits = form.speedEdits();
        // The form lists JSBS third, but the frame sends it last of the seven words. Its value 1
        // is therefore expected as 0001 after INIT's 02bc.
        for (int i = 0; i < 7; ++i)
            edits[i]->text = speeds[i];
        form.manualDraw.checked = true;
        encodeTicketFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(form.frame.lastIndex, 215);
        QCOMPARE(frame.size(), 216);
        QCOMPARE(frame.left(20),
                 QByteArray::fromHex("01 06 ff 0014 04 24 07 2c 01 01"
                                     "00 00 00 00 00 00 00 00 00"));
        QCOMPARE(frame.mid(20, 20), QByteArray(20, '\0'));
        QCOMPARE(frame.mid(180, 20),
                 QByteArray::fromHex("00 00 00 1170 00 00 00 00 00 00"
                                     "00 00 00 00 00 00 00 00 00"));
        // JaShu, JS, BCQS, ZKSD, ZMSD, INIT, JSBS, manualDraw, kind
        QCOMPARE(frame.mid(200), QByteArray::fromHex("0064 001e 0003 0032 0050 02bc 0001 01 01"));
    }

    // Row index 2 starts at 40 and the append flag is its eleventh byte, at 50. Counting the 01
    // bytes shows that no other row picked up the flag.
    void ticketAppendFlagOfModeThree()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        form.ticket[2].append.checked = true;
        encodeTicketFrame(form);
        QCOMPARE(frameOf(form).mid(50, 10), QByteArray::fromHex("01000000000000000000"));
        QCOMPARE(frameOf(form).count('\x01'), 2); // the flag and the ticket kind
    }

    // Model 4 sends 01 as the last byte and model 5 sends 00; the 215 bytes before it must match.
    // A time-out of 30 in row 4, at 80 + 3 = 83, makes sure that the compared part holds a
    // setting.
    void ticketKindIsTheOnlyDifferenceBetweenTheTwoModels()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        form.ticket[4].timeoutSeconds.text = QStringLiteral("30");
        encodeTicketFrame(form);
        const QByteArray lottery = frameOf(form);
        form.modelList.select(5);
        encodeTicketFrame(form);
        const QByteArray scratch = frameOf(form);
        QCOMPARE(lottery.at(215), '\x01');
        QCOMPARE(scratch.at(215), '\x00');
        QCOMPARE(lottery.left(215), scratch.left(215));
        QCOMPARE(lottery.mid(83, 2), QByteArray::fromHex("001e"));
    }

    // The label counts modes from 1, so row index 6 is reported as mode 7.
    void ticketBadFieldNamesTheRow()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 5);
        form.ticket[6].redOut.setText(QString());
        try {
            encodeTicketFrame(form);
            QFAIL("the encoding went through");
        } catch (const ConversionError &e) {
            QCOMPARE(e.field(), form.ticket[6].redOut.label);
            QVERIFY(e.field().contains(QStringLiteral("模式7")));
        }
        // This form has never been encoded, so the index stays at -1, the mark of an empty frame,
        // and no half-built frame can be taken for a finished one.
        QCOMPARE(form.frame.lastIndex, -1);
    }
};

// The tests work on form state without widgets, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(FrameEncodingTest)
#include "FrameEncodingTest.moc"
