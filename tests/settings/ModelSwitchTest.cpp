#include <QtTest>

#include "FakeEffects.h"
#include "form/MainForm.h"
#include "form/Model.h"
#include "settings/ModelSwitch.h"

class ModelSwitchTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    std::unique_ptr<MainForm> form;

    // The lists as start-up leaves them: lanes "1".."100", 40 selected.
    void startUpLists()
    {
        for (int i = 1; i <= 100; ++i)
            form->ComboBox_Num.items << QString::number(i);
        form->ComboBox_Num.select(39);
        form->ComboBox_SD.select(0);
        form->ComboBox_Type.select(0);
    }
    void chooseModel(int position)
    {
        form->ComboBox_Type.select(position);
        ComboBox_TypeChange(*form);
    }
    QList<bool> flagsEnabled() const
    {
        return {form->CheckBox2.enabled, form->CheckBox3.enabled, form->CheckBox1.enabled,
                form->CheckBox4.enabled, form->CheckBox5.enabled, form->CheckBox6.enabled};
    }
    QStringList flagCaptions() const
    {
        return {form->CheckBox2.caption, form->CheckBox3.caption, form->CheckBox1.caption,
                form->CheckBox4.caption, form->CheckBox5.caption, form->CheckBox6.caption};
    }
    static QStringList captionsOf(const ModelCaptions &set)
    {
        return {set.CheckBox2, set.CheckBox3, set.CheckBox1, set.CheckBox4, set.CheckBox5, set.CheckBox6};
    }

private slots:
    void init()
    {
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        startUpLists();
    }

    void ordinaryModelsShapeTheGeneralSettings_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<bool>("remoteKeys");
        QTest::addColumn<bool>("startMode");
        QTest::addColumn<bool>("stopMode");
        QTest::addColumn<bool>("chaseLight");
        QTest::addColumn<QStringList>("captions");

        const QStringList first = captionsOf(ModelCaptions::firstSet());
        const QStringList second = captionsOf(ModelCaptions::secondSet());
        QTest::newRow("LD-100") << 0 << true << true << false << false << true << first;
        QTest::newRow("LD-12") << 1 << false << false << false << true << true << first;
        QTest::newRow("LD-14") << 2 << false << false << false << true << true << first;
        QTest::newRow("LD-16_MP3") << 3 << true << true << true << true << false << second;
        QTest::newRow("no model selected") << -1 << false << false << false << true << true << first;
    }
    void ordinaryModelsShapeTheGeneralSettings()
    {
        QFETCH(int, model);
        QFETCH(bool, flags);
        QFETCH(bool, remoteKeys);
        QFETCH(bool, startMode);
        QFETCH(bool, stopMode);
        QFETCH(bool, chaseLight);
        QFETCH(QStringList, captions);

        // Start from the opposite of every expectation, as a ticket model and
        // another model might have left things.
        chooseModel(model == 3 ? 1 : 3);
        chooseModel(4);
        form->ComboBox1.enabled = form->Label14.enabled = true;
        chooseModel(model);

        QVERIFY(form->GroupBox4.visible);
        QVERIFY(!form->GroupBoxCP.visible);
        QCOMPARE(flagsEnabled(), QList<bool>(6, flags));
        QCOMPARE(form->GroupBox1.visible, remoteKeys);
        QCOMPARE(form->GroupBox1.enabled, remoteKeys);
        QVERIFY(!form->ComboBox1.enabled);
        QVERIFY(!form->Label14.enabled);
        QCOMPARE(form->ComboBox_UerType.enabled, startMode);
        QCOMPARE(form->ComboBox14.enabled, stopMode);
        QCOMPARE(form->ComboBox_SD.enabled, chaseLight);
        QCOMPARE(form->Label28.enabled, chaseLight);
        QCOMPARE(flagCaptions(), captions);
    }

    void ticketModelsShowTheirTable_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("blueBalls");
        QTest::newRow("LD-CP01(彩票)") << 4 << true;
        QTest::newRow("LD-CP02(刮刮乐)") << 5 << false;
    }
    void ticketModelsShowTheirTable()
    {
        QFETCH(int, model);
        QFETCH(bool, blueBalls);
        chooseModel(model == 4 ? 5 : 4);
        chooseModel(model);

        QVERIFY(!form->GroupBox4.visible);
        QVERIFY(form->GroupBoxCP.visible);
        QVERIFY(!form->GroupBox1.visible);
        QCOMPARE(form->GroupBox3.visible, blueBalls);
        QCOMPARE(form->Label51.visible, blueBalls);
        QCOMPARE(form->GroupBox5.visible, !blueBalls);
    }

    void ticketModelsLeaveTheGeneralSettingsAsTheyWere()
    {
        chooseModel(3);
        form->ComboBox_SD.select(1);
        chooseModel(5);
        QCOMPARE(flagCaptions(), captionsOf(ModelCaptions::secondSet()));
        QVERIFY(form->ComboBox_UerType.enabled);
        QVERIFY(!form->ComboBox_SD.enabled);
        QCOMPARE(form->ComboBox_SD.itemIndex, 1);
    }

    // Which model allows how many lanes is the lane count's own table; here
    // that a model change applies it, and that the switch's own branch for a
    // typed model name (no model selected) cuts to the small ring's 14.
    void choosingASmallModelLimitsTheLaneCount_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("lanes");
        QTest::newRow("LD-12") << 1 << 12;
        QTest::newRow("no model selected") << -1 << 14;
    }
    void choosingASmallModelLimitsTheLaneCount()
    {
        QFETCH(int, model);
        QFETCH(int, lanes);
        form->ComboBox_Num.setText(QStringLiteral("40"));
        if (model < 0)
            form->ComboBox_Type.setText(QStringLiteral("LD-99"));
        else
            chooseModel(model);
        ComboBox_TypeChange(*form);
        QCOMPARE(form->ComboBox_Num.text, QString::number(lanes));
        QCOMPARE(form->StringGrid1.rowCount, lanes + 1);
        QCOMPARE(form->remoteKeys[11].items.size(), lanes);
    }

    void unreadableLaneCountIsReportedAfterThePanelsSwitched()
    {
        chooseModel(0);
        form->ComboBox_Num.setText(QStringLiteral("4o"));
        form->ComboBox_Type.select(1);
        form->runHandler([&] { ComboBox_TypeChange(*form); });

        QCOMPARE(fx.messages.size(), 1);
        QVERIFY2(fx.messages[0].text.contains(QStringLiteral("抽奖路数:")), qPrintable(fx.messages[0].text));
        QCOMPARE(form->ComboBox_Num.text, QStringLiteral("4o"));
        QCOMPARE(flagsEnabled(), QList<bool>(6, false));
        QVERIFY(!form->GroupBox1.visible);
    }

    void mp3ModelTurnsTheChaseLightOffForGood()
    {
        form->ComboBox_SD.select(1); // "开启"
        chooseModel(3);
        QCOMPARE(form->ComboBox_SD.itemIndex, 0);
        QCOMPARE(form->ComboBox_SD.text, QStringLiteral("关闭"));
        QVERIFY(!form->ComboBox_SD.enabled);

        chooseModel(0);
        QVERIFY(form->ComboBox_SD.enabled);
        QCOMPARE(form->ComboBox_SD.text, QStringLiteral("关闭"));
    }

    void winProbabilityUnlocksTheTableBox_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("设置") << 1 << true;
        QTest::newRow("随机") << 0 << false;
        QTest::newRow("nothing selected") << -1 << false;
    }
    void winProbabilityUnlocksTheTableBox()
    {
        QFETCH(int, choice);
        QFETCH(bool, enabled);
        form->GroupBox6.enabled = !enabled;
        form->prize.winTotal[3] = 77;
        const int repaints = form->StringGrid1.repaints;

        form->ComboBox_GL.select(choice);
        ComboBox_GLChange(*form);

        QCOMPARE(form->GroupBox6.enabled, enabled);
        QCOMPARE(form->StringGrid1.repaints, repaints + 1);
        QCOMPARE(form->prize.winTotal[3], 77);
    }

    void winStyleLocksTheWinTotals_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("resetTotal");
        QTest::addColumn<QString>("pen");
        QTest::newRow("累加 keeps the numbers") << 1 << true << "800"
                                                << "25";
        QTest::newRow("循环 resets the total and the pen") << 0 << false << "10000"
                                                           << "0";
        QTest::newRow("nothing selected counts as 循环") << -1 << false << "10000"
                                                         << "0";
    }
    void winStyleLocksTheWinTotals()
    {
        QFETCH(int, choice);
        QFETCH(bool, locked);
        QFETCH(QString, resetTotal);
        QFETCH(QString, pen);
        form->WinTotalLocked = !locked;
        form->ComboBox12.setText(QStringLiteral("800"));
        form->HYEdit.text = QStringLiteral("25");
        const int repaints = form->StringGrid1.repaints;

        form->ComboBox_YS.select(choice);
        ComboBox_YSChange(*form);

        QCOMPARE(form->WinTotalLocked, locked);
        QCOMPARE(form->ComboBox12.text, resetTotal);
        QCOMPARE(form->HYEdit.text, pen);
        QCOMPARE(form->StringGrid1.repaints, repaints + 1);
    }
};

QTEST_GUILESS_MAIN(ModelSwitchTest)
#include "ModelSwitchTest.moc"
