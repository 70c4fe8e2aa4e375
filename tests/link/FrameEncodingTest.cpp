// Golden bytes of the settings frames, written from the layout tables by hand.
#include <QtTest>

#include "FakeEffects.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"

namespace {

// A form whose every field holds a distinct, known value.
void setOrdinarySettings(MainForm &form, int model)
{
    form.ComboBox_Type.select(model);
    form.CheckBox1.checked = true;
    form.CheckBox6.checked = false;
    form.ComboBox_Init.select(1);
    form.CheckBox2.checked = true;
    form.ComboBox_CJ.select(3);
    form.CheckBox3.checked = false;
    form.ComboBox_ZJ.select(1);
    form.CheckBox4.checked = true;
    form.ComboBox_XS.select(5);
    form.CheckBox5.checked = false;
    form.Edit_TimeOut.text = QStringLiteral("1000");
    form.ComboBox_SD.select(1);
    form.ComboBox_Num.setText(QStringLiteral("40"));
    form.ComboBox_YS.select(1);
    form.ComboBox_GL.select(1);
    form.ComboBox_DYS.select(0);
    form.ComboBox_UerType.select(1);
    form.ComboBox14.select(1);
    form.ComboBox1.select(0);
    form.JaShu_Edit.text = QStringLiteral("100");
    form.JS_Edit.text = QStringLiteral("30");
    form.BCQS_Edit.text = QStringLiteral("3");
    form.ZKSD_Edit.text = QStringLiteral("50");
    form.ZMSD_Edit.text = QStringLiteral("80");
    form.INIT_Edit.text = QStringLiteral("700");
    form.JSBS_Edit.text = QStringLiteral("1");
    form.ComboBox12.setText(QStringLiteral("65535"));
    for (int i = 0; i < 12; ++i)
        form.remoteKeys[i].setText(QString::number(i));
    form.remoteKeys[0].setText(QStringLiteral("300"));
}

void setTicketSettingsToZero(MainForm &form, int model)
{
    form.ComboBox_Type.select(model);
    for (TicketRow &row : form.ticket) {
        row.open.select(0);
        row.cjjg.select(0);
        row.zjjg.select(0);
        row.cssj.text = QStringLiteral("0");
        row.csxg.select(0);
        for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
            count->setText(QStringLiteral("0"));
        row.zj.checked = false;
    }
    for (EditState *speed : form.speedEdits())
        speed->text = QStringLiteral("0");
    form.CheckBox8.checked = false;
}

QByteArray frameOf(MainForm &form)
{
    return frameBytes(form.frame);
}

} // namespace

class FrameEncodingTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(QByteArray(1, char(w.high)) + char(w.low), bytes);
    }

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
        EncodeSettingsFrame(form);
        QCOMPARE(form.frame.lastIndex, size - 1);
        QCOMPARE(frameOf(form).size(), size);
    }

    void ld100GoldenBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 0);
        form.prize.winTotal[1] = 5;
        form.prize.releaseStart[1] = 300;
        form.prize.releaseInterval[1] = 70000;
        form.prize.winTotal[100] = 1;
        form.prize.releaseStart[100] = 2;
        form.prize.releaseInterval[100] = 3;
        form.prize.winTotal[101] = 9; // beyond the lanes sent
        EncodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.size(), 649);
        QCOMPARE(frame.left(37),
                 QByteArray::fromHex("01 00 01 01 03 00 01 01 05 00"      // flags and effects
                                     "03e8"                               // time-out
                                     "01"                                 // chase light
                                     "0028"                               // lane count
                                     "01 01 00 01 01"                     // YS GL DYS UerType 14
                                     "00"                                 // model
                                     "0064 001e 0003 0032 0050 02bc 0001" // speeds
                                     "ffff"));
        QCOMPARE(frame.mid(37, 6), QByteArray::fromHex("0005012c1170"));
        QCOMPARE(frame.mid(43, 588), QByteArray(588, '\0'));
        QCOMPARE(frame.mid(631, 6), QByteArray::fromHex("000100020003"));
        QCOMPARE(frame.mid(637), QByteArray::fromHex("2c0102030405060708090a0b"));
    }

    void ld16Mp3InsertsStopModeAndShiftsByOne()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 3);
        form.ComboBox14.select(1);
        form.ComboBox1.select(0);
        form.prize.winTotal[1] = 0x0102;
        EncodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.size(), 650);
        QCOMPARE(frame.mid(17, 5),
                 QByteArray::fromHex("0001"  // DYS, UerType
                                     "01"    // ComboBox14
                                     "00"    // ComboBox1
                                     "03")); // model
        QCOMPARE(frame.mid(22, 16), QByteArray::fromHex("0064 001e 0003 0032 0050 02bc 0001 ffff"));
        QCOMPARE(frame.mid(38, 2), QByteArray::fromHex("0102"));
        QCOMPARE(frame.mid(638), QByteArray::fromHex("2c0102030405060708090a0b"));
    }

    void ordinaryModelsPutStopModeAt19()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 2);
        form.ComboBox14.select(0);
        form.ComboBox1.select(-1); // not carried for this model
        EncodeSettingsFrame(form);
        QCOMPARE(frameOf(form).mid(19, 2), QByteArray::fromHex("0002"));
    }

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
        form.ComboBox_Num.setText(QStringLiteral("10"));
        form.prize.releaseInterval[lanes] = 0x0A0B;
        form.prize.winTotal[lanes + 1] = 0x0C0D;
        EncodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.mid(13, 2), QByteArray::fromHex("000a"));
        const int lastLane = 37 + 6 * (lanes - 1);
        QCOMPARE(frame.mid(lastLane, 6), QByteArray::fromHex("000000000a0b"));
        QCOMPARE(frame.mid(lastLane + 6, 1), QByteArray::fromHex("2c")); // keys follow at once
    }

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
        form.Edit_TimeOut.text = timeOut;
        EncodeSettingsFrame(form);
        QCOMPARE(frameOf(form).mid(10, 2), bytes10to11);
    }

    void choiceWithNoEntryAndKeyBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 1);
        form.ComboBox_XS.setText(QStringLiteral("typed"));
        form.remoteKeys[0].setText(QStringLiteral("0"));
        form.remoteKeys[11].setText(QStringLiteral("-1"));
        EncodeSettingsFrame(form);
        const QByteArray frame = frameOf(form);
        QCOMPARE(frame.mid(8, 1), QByteArray::fromHex("ff"));
        QCOMPARE(frame.mid(109, 1), QByteArray::fromHex("00"));
        QCOMPARE(frame.mid(120, 1), QByteArray::fromHex("ff"));
    }

    void badFieldStopsEncodingAndNamesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty time-out") << QStringLiteral("Edit_TimeOut") << QString() << QStringLiteral("超时时间：");
        QTest::newRow("letters in the lane count")
            << QStringLiteral("ComboBox_Num") << QStringLiteral("4O") << QStringLiteral("抽奖路数:");
        QTest::newRow("blank in a speed")
            << QStringLiteral("INIT_Edit") << QStringLiteral(" 700") << QStringLiteral("初始速度:");
        QTest::newRow("letters in a remote key")
            << QStringLiteral("ComboBox_Key4_3") << QStringLiteral("x") << QStringLiteral("Key4: 第3个");
    }
    void badFieldStopsEncodingAndNamesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        FakeEffects fx;
        MainForm form(fx);
        setOrdinarySettings(form, 1);
        EncodeSettingsFrame(form);
        const QByteArray before = frameOf(form);

        setOrdinarySettings(form, 0);
        if (EditState *edit = form.edit(field))
            edit->text = text;
        else
            form.comboBox(field)->setText(text);
        try {
            EncodeSettingsFrame(form);
            QFAIL("the encoding went through");
        } catch (const ConversionError &e) {
            QCOMPARE(e.field(), label);
            QVERIFY(e.message().contains(label));
        }
        QCOMPARE(frameOf(form), before); // the previous encoding is intact
    }

    void ticketFrameGoldenBytes()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        TicketRow &first = form.ticket[0];
        first.open.select(1);
        first.cjjg.select(6);
        first.zjjg.select(-1);
        first.cssj.text = QStringLiteral("20");
        first.csxg.select(4);
        first.redSum.setText(QStringLiteral("36"));
        first.redOut.setText(QStringLiteral("7"));
        first.blueSum.setText(QStringLiteral("300"));
        first.blueOut.setText(QStringLiteral("1"));
        first.zj.checked = true;
        form.ticket[9].cssj.text = QStringLiteral("70000");
        const QStringList speeds{"100", "30", "1", "3", "50", "80", "700"}; // JaShu JS JSBS BCQS ZKSD ZMSD INIT
        const auto edits = form.speedEdits();
        for (int i = 0; i < 7; ++i)
            edits[i]->text = speeds[i];
        form.CheckBox8.checked = true;
        EncodeTicketFrame(form);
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
        // JaShu, JS, BCQS, ZKSD, ZMSD, INIT, JSBS, CheckBox8, kind
        QCOMPARE(frame.mid(200), QByteArray::fromHex("0064 001e 0003 0032 0050 02bc 0001 01 01"));
    }

    void ticketAppendFlagOfModeThree()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        form.ticket[2].zj.checked = true;
        EncodeTicketFrame(form);
        QCOMPARE(frameOf(form).mid(50, 10), QByteArray::fromHex("01000000000000000000"));
        QCOMPARE(frameOf(form).count('\x01'), 2); // the flag and the ticket kind
    }

    void ticketKindIsTheOnlyDifferenceBetweenTheTwoModels()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 4);
        form.ticket[4].cssj.text = QStringLiteral("30");
        EncodeTicketFrame(form);
        const QByteArray lottery = frameOf(form);
        form.ComboBox_Type.select(5);
        EncodeTicketFrame(form);
        const QByteArray scratch = frameOf(form);
        QCOMPARE(lottery.at(215), '\x01');
        QCOMPARE(scratch.at(215), '\x00');
        QCOMPARE(lottery.left(215), scratch.left(215));
        QCOMPARE(lottery.mid(83, 2), QByteArray::fromHex("001e"));
    }

    void ticketBadFieldNamesTheRow()
    {
        FakeEffects fx;
        MainForm form(fx);
        setTicketSettingsToZero(form, 5);
        form.ticket[6].redOut.setText(QString());
        try {
            EncodeTicketFrame(form);
            QFAIL("the encoding went through");
        } catch (const ConversionError &e) {
            QCOMPARE(e.field(), form.ticket[6].redOut.label);
            QVERIFY(e.field().contains(QStringLiteral("模式7")));
        }
        QCOMPARE(form.frame.lastIndex, -1);
    }
};

QTEST_GUILESS_MAIN(FrameEncodingTest)
#include "FrameEncodingTest.moc"
