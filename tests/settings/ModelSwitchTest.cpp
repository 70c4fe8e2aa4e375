/*
 * Checks what three choices do to the rest of the form: the model, the win probability and the win
 * style. Each case selects a list entry and then calls the matching handler, applyModel,
 * applyWinProbability or applyWinStyle. Many cases first bring the form into the opposite state,
 * so that a handler that did nothing would fail. A model change switches between the general and
 * the ticket panel, sets what is enabled and which captions show, and cuts the lane count to what
 * the model allows.
 */
#include <QTest>

#include "FakeEffects.h"
#include "form/MainForm.h"
#include "form/Model.h"
#include "settings/ModelSwitch.h"

using namespace ld;

class ModelSwitchTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    std::unique_ptr<MainForm> form;

    // The lists as start-up leaves them: lanes "1".."100", 40 selected.
    void startUpLists()
    {
        // The lane count needs real entries, because a model change reads it and cuts it; position
        // 39 is "40".
        for (int i = 1; i <= 100; ++i)
            form->laneCountList.items << QString::number(i);
        form->laneCountList.select(39);
        form->chaseLight.select(0);
        form->modelList.select(0);
    }
    void chooseModel(int position)
    {
        // The selection has to come first, since applyModel works from the model currently
        // selected.
        form->modelList.select(position);
        applyModel(*form);
    }
    // flagsEnabled, flagCaptions and captionsOf list the same six controls in the same order. The
    // comparisons go by position, so a change to one list must be made in all three.
    QList<bool> flagsEnabled() const
    {
        return {form->powerOnSound.enabled, form->startSound.enabled,  form->stepSound.enabled,
                form->winSound.enabled,     form->advertSound.enabled, form->displayOffOrBuzzer.enabled};
    }
    QStringList flagCaptions() const
    {
        return {form->powerOnSound.caption, form->startSound.caption,  form->stepSound.caption,
                form->winSound.caption,     form->advertSound.caption, form->displayOffOrBuzzer.caption};
    }
    static QStringList captionsOf(const ModelCaptions &set)
    {
        return {set.powerOnSound, set.startSound, set.stepSound, set.winSound, set.advertSound, set.displayOffOrBuzzer};
    }

private slots:
    void init()
    {
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        // Runs before each data row, so each one starts from model 0 and 40 lanes.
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
        // Position 3 differs from the others in two ways: it is the one ordinary model with the
        // second caption set, and the one with the chase light disabled.
        QTest::newRow("LD-100") << 0 << true << true << false << false << true << first;
        QTest::newRow("LD-12") << 1 << false << false << false << true << true << first;
        QTest::newRow("LD-14") << 2 << false << false << false << true << true << first;
        QTest::newRow("LD-16_MP3") << 3 << true << true << true << true << false << second;
        // Position -1 stands for no selection and is expected to match positions 1 and 2.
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
        // A ticket model in between hides the general panel, so the last change has to bring it
        // back.
        chooseModel(4);
        // Turned on by hand, so the checks below show that the model change itself turns them off.
        form->runOption.enabled = form->runOptionLabel.enabled = true;
        chooseModel(model);

        QVERIFY(form->generalPanel.visible);
        QVERIFY(!form->ticketPanel.visible);
        // Builds a list of six equal values: the flags are enabled or disabled together.
        QCOMPARE(flagsEnabled(), QList<bool>(6, flags));
        QCOMPARE(form->remoteKeyPanel.visible, remoteKeys);
        QCOMPARE(form->remoteKeyPanel.enabled, remoteKeys);
        QVERIFY(!form->runOption.enabled);
        QVERIFY(!form->runOptionLabel.enabled);
        QCOMPARE(form->startMode.enabled, startMode);
        QCOMPARE(form->stopMode.enabled, stopMode);
        QCOMPARE(form->chaseLight.enabled, chaseLight);
        QCOMPARE(form->chaseLightLabel.enabled, chaseLight);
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
        // Starts from the other ticket model, so all three visibilities have to flip.
        chooseModel(model == 4 ? 5 : 4);
        chooseModel(model);

        QVERIFY(!form->generalPanel.visible);
        QVERIFY(form->ticketPanel.visible);
        QVERIFY(!form->remoteKeyPanel.visible);
        QCOMPARE(form->blueBallGroup.visible, blueBalls);
        // The timeout note goes with the blue balls, the win sound notes with the model that has
        // none.
        QCOMPARE(form->timeoutSoundNote.visible, blueBalls);
        QCOMPARE(form->winSoundNotes.visible, !blueBalls);
    }

    void ticketModelsLeaveTheGeneralSettingsAsTheyWere()
    {
        chooseModel(3);
        // Set after choosing model 3, because that choice itself moves the chase light to position
        // 0.
        form->chaseLight.select(1);
        chooseModel(5);
        QCOMPARE(flagCaptions(), captionsOf(ModelCaptions::secondSet()));
        QVERIFY(form->startMode.enabled);
        QVERIFY(!form->chaseLight.enabled);
        // The 1 has to survive: a ticket model neither resets the chase light nor touches its
        // enabled state.
        QCOMPARE(form->chaseLight.itemIndex, 1);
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
        // 40 lies above both limits, so a model change that cut nothing would show.
        form->laneCountList.setText(QStringLiteral("40"));
        // A typed name selects no entry, which is a different way to position -1 than selecting
        // nothing. It is not applied until the call below.
        if (model < 0)
            form->modelList.setText(QStringLiteral("LD-99"));
        else
            chooseModel(model);
        // For LD-12 this is the second application in a row, and it must leave the 12 as it is.
        applyModel(*form);
        QCOMPARE(form->laneCountList.text, QString::number(lanes));
        // The grid has one header row above the lanes, so 12 lanes make 13 rows.
        QCOMPARE(form->prizeGrid.rowCount, lanes + 1);
        QCOMPARE(form->remoteKeys[11].items.size(), lanes);
    }

    void unreadableLaneCountIsReportedAfterThePanelsSwitched()
    {
        chooseModel(0);
        // The count is spoilt after model 0 was applied, so the one message below comes from the
        // change to model 1. The last character is the letter o.
        form->laneCountList.setText(QStringLiteral("4o"));
        form->modelList.select(1);
        form->runHandler([&] { applyModel(*form); });

        QCOMPARE(fx.messages.size(), 1);
        QVERIFY2(fx.messages[0].text.contains(QStringLiteral("抽奖路数:")), qPrintable(fx.messages[0].text));
        // The unreadable text is kept, so it can be corrected.
        QCOMPARE(form->laneCountList.text, QStringLiteral("4o"));
        // Model 0 had the flags enabled and the remote keys visible. Both are off now, so the
        // panels were switched before reading the lane count failed.
        QCOMPARE(flagsEnabled(), QList<bool>(6, false));
        QVERIFY(!form->remoteKeyPanel.visible);
    }

    void mp3ModelTurnsTheChaseLightOffForGood()
    {
        form->chaseLight.select(1); // "开启"
        chooseModel(3);
        QCOMPARE(form->chaseLight.itemIndex, 0);
        QCOMPARE(form->chaseLight.text, QStringLiteral("关闭"));
        QVERIFY(!form->chaseLight.enabled);

        // Another model enables the control again but does not bring back the earlier choice "开启".
        chooseModel(0);
        QVERIFY(form->chaseLight.enabled);
        QCOMPARE(form->chaseLight.text, QStringLiteral("关闭"));
    }

    void winProbabilityUnlocksTheTableBox_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("设置") << 1 << true;
        QTest::newRow("随机") << 0 << false;
        // With nothing selected the table box is locked, just as with position 0.
        QTest::newRow("nothing selected") << -1 << false;
    }
    void winProbabilityUnlocksTheTableBox()
    {
        QFETCH(int, choice);
        QFETCH(bool, enabled);
        // Starts from the opposite state, so the result has to come from the handler.
        form->prizeBox.enabled = !enabled;
        form->prize.winTotal[3] = 77;
        const int repaints = form->prizeGrid.repaints;

        form->winProbability.select(choice);
        applyWinProbability(*form);

        QCOMPARE(form->prizeBox.enabled, enabled);
        // Exactly one repaint, and the numbers in the table stay: the choice locks or unlocks them
        // and changes nothing else in them.
        QCOMPARE(form->prizeGrid.repaints, repaints + 1);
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
        // Position 0 and no selection both put the reset total back to 10000 and the pen to 0;
        // position 1 keeps what is there.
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
        form->winTotalLocked = !locked;
        // 800 and 25 differ from the reset values 10000 and 0, so keeping and resetting can be
        // told apart.
        form->resetTotalList.setText(QStringLiteral("800"));
        form->gridEditor.text = QStringLiteral("25");
        const int repaints = form->prizeGrid.repaints;

        form->winStyle.select(choice);
        applyWinStyle(*form);

        QCOMPARE(form->winTotalLocked, locked);
        QCOMPARE(form->resetTotalList.text, resetTotal);
        QCOMPARE(form->gridEditor.text, pen);
        // The grid is repainted once for each choice, whether or not the numbers were reset.
        QCOMPARE(form->prizeGrid.repaints, repaints + 1);
    }
};

QTEST_GUILESS_MAIN(ModelSwitchTest)
#include "ModelSwitchTest.moc"
