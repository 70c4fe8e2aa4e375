/*
 * Checks the simulated prize draw against small hand-made lane tables. setTable fills the form,
 * simulateDraws runs a cycle and reports to the status line and a message, and the tests compare
 * those texts. Where the order of winners matters, simulateDrawCycle is called directly with a
 * callback that records the lanes. The form's lane cursor lives on from one cycle to the next, so
 * a result depends on what ran before; init therefore gives each test and each data row a new
 * form.
 */
#include <QTest>

#include "FakeEffects.h"
#include "prize/DrawSimulation.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

const QString Ok = QStringLiteral("OK！共模拟次数：");
const QString Failed = QStringLiteral("模拟抽奖报错! 共抽次数：");

// One lane of the prize table: WinTotal, ReleaseStart, ReleaseInterval.
struct Lane {
    // Zero in a field sets no limit: {0, 0, 5} may win any number of times from the first draw on,
    // but has to wait between wins. Three zeros make a lane free of limits.
    qint32 winTotal = 0, releaseStart = 0, releaseInterval = 0;
};
using Lanes = QList<Lane>;

} // namespace

Q_DECLARE_METATYPE(Lanes)

class DrawSimulationTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    // Declared after fx, so the form is destroyed before the effects object it was built with.
    std::unique_ptr<MainForm> form;

    // Lanes count from 1 in the prize arrays, so list element i goes to entry i + 1. Entries
    // beyond the list keep their old values, and the lane count field is set to the length of the
    // list.
    void setTable(const Lanes &lanes, const QString &resetTotal)
    {
        form->laneCountList.setText(QString::number(lanes.size()));
        form->resetTotalList.setText(resetTotal);
        for (int i = 0; i < lanes.size(); ++i) {
            form->prize.winTotal[i + 1] = lanes[i].winTotal;
            form->prize.releaseStart[i + 1] = lanes[i].releaseStart;
            form->prize.releaseInterval[i + 1] = lanes[i].releaseInterval;
        }
    }
    QList<int> runAndRecordWins()
    {
        QList<int> wins;
        // Goes past simulateDraws, so no report is written and the recorded lanes are the only
        // result.
        simulateDrawCycle(*form, form->laneCountList.text.toInt(), form->resetTotalList.text.toInt(),
                          [&](int lane) { wins << lane; });
        return wins;
    }

private slots:
    void init()
    {
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        // A known caption lets the tests for refused or empty runs show that the status line was
        // left alone.
        form->statusLine.caption = QStringLiteral("欢迎使用可编程抽奖控制器");
    }

    void reportsTheCycle_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::addColumn<QString>("resetTotal");
        QTest::addColumn<QString>("report");

        QTest::newRow("a lane without limits takes every draw at once")
            << Lanes{{1, 0, 0}, {0, 0, 0}, {3, 0, 0}} << "800" << Ok + "800";
        QTest::newRow("the lane free of limits may be the last one")
            << Lanes{{1, 0, 0}, {1, 0, 0}, {0, 0, 0}} << "65535" << Ok + "65535";
        // The first win needs no waiting, so the report counts one draw made before the failure.
        QTest::newRow("one lane with interval 5 fails the second draw") << Lanes{{0, 0, 5}} << "10" << Failed + "1";
        QTest::newRow("three lanes winning once each fill three draws")
            << Lanes{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}} << "3" << Ok + "3";
        QTest::newRow("the fourth draw finds no lane left")
            << Lanes{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}} << "4" << Failed + "3";
        // Lane 2 can win only five of the ten draws, so lane 1 has to take over as soon as five
        // draws are made.
        QTest::newRow("a late start is covered by the other lane until then")
            << Lanes{{0, 5, 0}, {5, 0, 0}} << "10" << Ok + "10";
        // Lanes 2, 1 and 2 win the first three draws. At the fourth, lane 2 is used up and only
        // one draw lies between lane 1's win and now, so the cycle fails with 3 draws made.
        QTest::newRow("interval 2 needs three draws won by others in between")
            << Lanes{{0, 0, 2}, {2, 0, 0}} << "4" << Failed + "3";
        QTest::newRow("a release start above the total only counts draws made")
            << Lanes{{0, 3, 0}, {3, 0, 0}} << "5" << Ok + "5";
        QTest::newRow("negative win totals keep a lane out") << Lanes{{-1, 0, 0}} << "1" << Failed + "0";
    }
    void reportsTheCycle()
    {
        QFETCH(Lanes, lanes);
        QFETCH(QString, resetTotal);
        QFETCH(QString, report);

        setTable(lanes, resetTotal);
        simulateDraws(*form);

        QCOMPARE(form->statusLine.caption, report);
        QCOMPARE(fx.messages.size(), 1);
        QCOMPARE(fx.messages[0].text, report);
        QCOMPARE(fx.messages[0].caption, QString());
    }

    void lanesFreeOfLimitsShortcutWithoutMovingTheRotation_data()
    {
        QTest::addColumn<Lanes>("lanes");
        QTest::newRow("the first lane free of limits") << Lanes{{0, 0, 0}, {1, 0, 0}};
        // Drawing would give the same report here, but the rotation would move.
        QTest::newRow("the last lane free of limits") << Lanes{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}};
    }
    void lanesFreeOfLimitsShortcutWithoutMovingTheRotation()
    {
        QFETCH(Lanes, lanes);
        setTable(lanes, "5");
        simulateDraws(*form);
        QCOMPARE(form->statusLine.caption, Ok + "5");
        // In the second row, real draws would go to lanes 2, 3, 1, 2, 3 and leave the cursor on 3.
        // Finding it still on 1 proves that no lane was tried.
        QCOMPARE(form->simLaneCursor, 1);
    }

    void rotationGoesOnFromRunToRun()
    {
        setTable({{2, 0, 0}, {0, 0, 1}}, "4");

        // The cursor starts on 1 and moves before each try, so lane 2 wins first and lane 1
        // second. At draw 3 lane 2 is refused, because interval 1 asks for two draws in between,
        // and lane 1 wins again. Draw 4 then goes to lane 2.
        QCOMPARE(runAndRecordWins(), (QList<int>{2, 1, 1, 2}));

        QList<int> rerun;
        // The cursor was left on 2, so this cycle begins with lane 1, while the win counts start
        // afresh. After wins by 1, 2 and 1, lane 1 is used up and lane 2 still has to wait, so
        // draw 4 fails.
        const DrawCycleResult second = simulateDrawCycle(*form, 2, 4, [&](int lane) { rerun << lane; });
        QCOMPARE(rerun, (QList<int>{1, 2, 1}));
        QCOMPARE(second.outcome, DrawCycleResult::Failed);
        QCOMPARE(second.count, 3);
    }

    void rerunReportsAfterTheFirstRun()
    {
        setTable({{2, 0, 0}, {0, 0, 1}}, "4");
        simulateDraws(*form);
        simulateDraws(*form);
        QCOMPARE(fx.messageTexts(), (QStringList{Ok + "4", Failed + "3"}));
    }

    void firstLaneTriedAfterStartUp_data()
    {
        QTest::addColumn<int>("laneCount");
        QTest::addColumn<QList<int>>("firstLanes");
        QTest::newRow("one lane") << 1 << QList<int>{1, 1, 1};
        // Lane 1 comes up only after the wrap, since the cursor moves on before the lane is
        // returned.
        QTest::newRow("three lanes") << 3 << QList<int>{2, 3, 1, 2};
    }
    void firstLaneTriedAfterStartUp()
    {
        QFETCH(int, laneCount);
        QFETCH(QList<int>, firstLanes);
        QList<int> lanes;
        for (int i = 0; i < firstLanes.size(); ++i)
            lanes << nextSimLane(*form, laneCount);
        QCOMPARE(lanes, firstLanes);
    }

    void cursorAboveAFallenLaneCountWrapsToLaneOne()
    {
        // The wrap goes to lane 1 and is not a remainder: 41 modulo 12 would give lane 5.
        form->simLaneCursor = 40;
        QCOMPARE(nextSimLane(*form, 12), 1);
    }

    void zeroResetTotalReportsNothing()
    {
        // Neither lane is free of limits, so the silence comes from the zero total and not from
        // the shortcut.
        setTable({{1, 0, 0}, {0, 2, 0}}, "0");
        simulateDraws(*form);
        QVERIFY(fx.messages.isEmpty());
        QCOMPARE(form->statusLine.caption, QStringLiteral("欢迎使用可编程抽奖控制器"));
    }

    // A total read from a file skips the normalisation of the field: counting
    // a negative one down never ends, and a huge one would keep the window
    // busy for minutes.
    void resetTotalOutsideTheCycleIsRefusedBeforeAnyDraw_data()
    {
        QTest::addColumn<QString>("resetTotal");
        QTest::newRow("negative") << "-3";
        // The other side of this limit, 65535, is accepted in reportsTheCycle.
        QTest::newRow("one above the largest cycle") << "65536";
        QTest::newRow("the largest 32-bit number") << "2147483647";
    }
    void resetTotalOutsideTheCycleIsRefusedBeforeAnyDraw()
    {
        QFETCH(QString, resetTotal);
        setTable({{1, 0, 0}, {0, 2, 0}}, resetTotal);
        QCOMPARE(runDrawSimulation(*form, {}).outcome, DrawCycleResult::TotalOutOfRange);
        QCOMPARE(fx.messages.size(), 1);
        QVERIFY(fx.messages[0].text.contains(form->resetTotalList.label));
        QVERIFY(fx.messages[0].text.contains(resetTotal));
        QCOMPARE(form->simLaneCursor, 1);
        QCOMPARE(form->statusLine.caption, QStringLiteral("欢迎使用可编程抽奖控制器"));
    }

    void unreadableCountsEndTheClickNamingTheField_data()
    {
        QTest::addColumn<QString>("laneCount");
        QTest::addColumn<QString>("resetTotal");
        QTest::addColumn<QString>("field");
        QTest::newRow("lane count") << "4x"
                                    << "10" << QStringLiteral("抽奖路数:");
        QTest::newRow("reset total") << "4"
                                     << "" << QStringLiteral("抽奖参数重置总数");
    }
    void unreadableCountsEndTheClickNamingTheField()
    {
        QFETCH(QString, laneCount);
        QFETCH(QString, resetTotal);
        QFETCH(QString, field);
        // Set directly, because setTable would write a lane count that converts.
        form->laneCountList.setText(laneCount);
        form->resetTotalList.setText(resetTotal);
        // runHandler turns the conversion error into a message, which is what a click would show.
        form->runHandler([&] { simulateDraws(*form); });
        QCOMPARE(fx.messages.size(), 1);
        QVERIFY2(fx.messages[0].text.contains(field), qPrintable(fx.messages[0].text));
        QCOMPARE(form->simLaneCursor, 1);
    }

    void lanesAboveTheCountPlayNoPart()
    {
        // Lane 3 is free of limits but lies beyond the two lanes in play.
        setTable({{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, "3");
        // Overrides the 3 that setTable wrote. Lanes 1 and 2 win once each and the third draw
        // fails; if lane 3 counted, the report would be a success with 3.
        form->laneCountList.setText(QStringLiteral("2"));
        simulateDraws(*form);
        QCOMPARE(form->statusLine.caption, Failed + "2");
    }

    void clearingZeroesTheTableAndNothingElse()
    {
        setTable({{4, 5, 6}, {7, 8, 9}}, "300");
        // Entry 150 lies far beyond the two lanes in play, so clearing only the visible rows would
        // leave it behind.
        form->prize.releaseInterval[150] = 12;
        form->gridEditor.text = QStringLiteral("55");
        const int repaints = form->prizeGrid.repaints;

        clearPrizeData(*form);

        for (int c = 1; c <= 3; ++c)
            for (int lane = 0; lane < PrizeTable::Entries; ++lane)
                QCOMPARE(form->prize.column(c)[lane], 0);
        QCOMPARE(form->prizeGrid.repaints, repaints + 1);
        QCOMPARE(form->resetTotalList.text, QStringLiteral("300"));
        QCOMPARE(form->laneCountList.text, QStringLiteral("2"));
        QCOMPARE(form->gridEditor.text, QStringLiteral("55"));
        QVERIFY(fx.messages.isEmpty());

        // With every limit at zero the lanes are all free, so the whole total of 300 is reported
        // as a success.
        simulateDraws(*form);
        QCOMPARE(form->statusLine.caption, Ok + "300");
    }
};

QTEST_GUILESS_MAIN(DrawSimulationTest)
#include "DrawSimulationTest.moc"
