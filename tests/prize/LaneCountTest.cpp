/*
 * Checks how a lane count, typed or selected, spreads through the form. applyLaneCount converts
 * the text, pulls it into the list's range and the selected model's limit, then sizes the prize
 * grid and rebuilds the choices of the remote keys. Smaller tests cover remoteKeyChanged, which
 * matches one key's text with its list, and normaliseResetTotal, which corrects the reset total.
 * Text that does not convert raises a ConversionError; tests either catch it themselves or go
 * through runHandler and look at the message it leaves in FakeEffects.
 */
#include <QTest>

#include "StartedForm.h"

#include "FakeEffects.h"
#include "prize/LaneCount.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

class LaneCountTest : public QObject {
    Q_OBJECT

    // A form as start-up leaves it, before any settings file: lane list 1..100.
    struct Fixture {
        // Has to stay above form: members are built in the order of declaration, and form is
        // constructed from fx.
        FakeEffects fx;
        MainForm form{fx};
        Fixture()
        {
            form.laneCountList.items = numbers(1, 100);
            // Positions count from 0, so position 39 is lane count 40.
            form.laneCountList.select(39);
            form.modelList.select(0);
        }
    };

private slots:
    // The one table of the models' lane limits (their maxLanes), as the lane
    // count's change handler applies them.
    void modelLimitsLaneCountAndShapesGrid_data()
    {
        QTest::addColumn<int>("model"); // list position; -1: a typed name, no model selected
        QTest::addColumn<QString>("laneCount");
        QTest::addColumn<QString>("expectedCount");
        // Position 1 in the model list is LD-12, so 40 lanes are cut to its limit of 12.
        QTest::newRow("LD-12 with 40 selects 12") << 1 << "40"
                                                  << "12";
        QTest::newRow("LD-12 with 100 selects 12") << 1 << "100"
                                                   << "12";
        QTest::newRow("LD-12 with 9 stays") << 1 << "9"
                                            << "9";
        QTest::newRow("LD-14 with 40 selects 14") << 2 << "40"
                                                  << "14";
        QTest::newRow("LD-14 with 15 selects 14") << 2 << "15"
                                                  << "14";
        // A limit only lowers the count: 12 is below 14 and stays, rather than being raised to the
        // model's maximum.
        QTest::newRow("LD-14 with 12 is not limited") << 2 << "12"
                                                      << "12";
        QTest::newRow("LD-100 with 100") << 0 << "100"
                                         << "100";
        QTest::newRow("LD-16_MP3 keeps 77") << 3 << "77"
                                            << "77";
        QTest::newRow("LD-CP01 keeps 40") << 4 << "40"
                                          << "40";
        QTest::newRow("LD-CP02 keeps 100") << 5 << "100"
                                           << "100";
        // Models are known by their list position: a typed name is no model,
        // even the name of a small one.
        QTest::newRow("no model selected with 40 is not limited") << -1 << "40"
                                                                  << "40";
    }
    void modelLimitsLaneCountAndShapesGrid()
    {
        QFETCH(int, model);
        QFETCH(QString, laneCount);
        QFETCH(QString, expectedCount);
        Fixture f;
        // Typing a text drops the selection that the fixture made, which leaves the form without a
        // model although the name matches one.
        if (model < 0)
            f.form.modelList.setText(QStringLiteral("LD-14"));
        else
            f.form.modelList.select(model);
        // setText leaves no entry selected, so the itemIndex check below passes only if
        // applyLaneCount selects the matching entry itself.
        f.form.laneCountList.setText(laneCount);

        applyLaneCount(f.form);

        QCOMPARE(f.form.laneCountList.text, expectedCount);
        QCOMPARE(f.form.laneCountList.itemIndex, expectedCount.toInt() - 1);
        // One row more than there are lanes, for the header: 12 lanes give 13 rows.
        QCOMPARE(f.form.prizeGrid.rowCount, expectedCount.toInt() + 1);
        for (const ComboBoxState &key : f.form.remoteKeys)
            QCOMPARE(key.items, numbers(1, expectedCount.toInt()));
    }

    void gridHasARowPerLaneUnderItsHeader_data()
    {
        QTest::addColumn<int>("laneCount");
        QTest::newRow("one lane") << 1;
        QTest::newRow("a hundred lanes") << 100;
    }
    void gridHasARowPerLaneUnderItsHeader()
    {
        QFETCH(int, laneCount);
        Fixture f;
        f.form.laneCountList.select(laneCount - 1);
        const int repaintsBefore = f.form.prizeGrid.repaints;
        applyLaneCount(f.form);
        QCOMPARE(f.form.prizeGrid.rowCount, laneCount + 1);
        // Asks for at least one repaint and leaves the exact number open.
        QVERIFY(f.form.prizeGrid.repaints > repaintsBefore);
    }

    void remoteKeysKeepTheirLaneNormalised()
    {
        Fixture f;
        f.form.remoteKeys[0].setText(QStringLiteral("57"));
        f.form.remoteKeys[1].setText(QStringLiteral("07"));
        f.form.remoteKeys[2].setText(QStringLiteral("0"));
        // Position 11 is lane count 12, so key 0 with its 57 lies above the new list while key 1
        // with its 07 lies inside it.
        f.form.laneCountList.select(11);

        applyLaneCount(f.form);

        QCOMPARE(f.form.remoteKeys[0].text, QStringLiteral("57"));
        QCOMPARE(f.form.remoteKeys[0].itemIndex, -1); // above the lane count: kept, no entry
        QCOMPARE(f.form.remoteKeys[0].items, numbers(1, 12));
        QCOMPARE(f.form.remoteKeys[1].text, QStringLiteral("7"));
        QCOMPARE(f.form.remoteKeys[1].itemIndex, 6); // names an entry: selected, so it reads back
        QCOMPARE(f.form.remoteKeys[2].text, QStringLiteral("0"));
        QCOMPARE(f.form.remoteKeys[2].itemIndex, -1);
    }

    void typedLaneCountThatNamesAnEntryIsSelected()
    {
        Fixture f;
        f.form.laneCountList.setText(QStringLiteral("20"));
        // Shows the state before the call: a typed 20 names an entry but is not yet selected.
        QCOMPARE(f.form.laneCountList.itemIndex, -1);
        applyLaneCount(f.form);
        QCOMPARE(f.form.laneCountList.itemIndex, 19);
        QCOMPARE(f.form.remoteKeys[5].items, numbers(1, 20));
    }

    void typedRemoteKeyThatNamesAnEntryIsSelected()
    {
        Fixture f;
        // Fills the key lists first; with the fixture's 40 lanes they hold 1 to 40, so 5 has an
        // entry and 77 has none.
        applyLaneCount(f.form);
        f.form.remoteKeys[4].setText(QStringLiteral("5"));
        remoteKeyChanged(f.form, 4);
        QCOMPARE(f.form.remoteKeys[4].itemIndex, 4);
        f.form.remoteKeys[4].setText(QStringLiteral("77"));
        remoteKeyChanged(f.form, 4);
        QCOMPARE(f.form.remoteKeys[4].itemIndex, -1);
    }

    // Typed counts end up within 1 to 100, the range of the fixture's list. Without this, a typed
    // 100000 would reach the grid size and index far beyond the prize arrays.
    void typedLaneCountOutsideTheListIsPulledIn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("negative") << "-5"
                                  << "1";
        QTest::newRow("above the list") << "150"
                                        << "100";
        QTest::newRow("far above the arrays") << "100000"
                                              << "100";
        // The text is rewritten from the number, so 007 becomes 7 and matches the list entry.
        QTest::newRow("leading zeros") << "007"
                                       << "7";
    }
    void typedLaneCountOutsideTheListIsPulledIn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        f.form.laneCountList.setText(typed);
        applyLaneCount(f.form);
        QCOMPARE(f.form.laneCountList.text, expected);
        QCOMPARE(f.form.laneCountList.itemIndex, expected.toInt() - 1);
        QCOMPARE(f.form.prizeGrid.rowCount, expected.toInt() + 1);
        // Reading the count back has to give the corrected number, not the typed one.
        QCOMPARE(currentLaneCount(f.form), expected.toInt());
    }

    void laneCountThatDoesNotConvertNamesTheField()
    {
        Fixture f;
        f.form.laneCountList.setText(QStringLiteral("abc"));
        // Called without runHandler, so the exception itself arrives here and its message can be
        // examined for both the field and the rejected text.
        try {
            applyLaneCount(f.form);
            QFAIL("no conversion error");
        } catch (const ConversionError &e) {
            QVERIFY(e.message().contains(QStringLiteral("抽奖路数")));
            QVERIFY(e.message().contains(QStringLiteral("abc")));
        }
    }

    void remoteKeyThatDoesNotConvertStopsBetweenTheLists()
    {
        Fixture f;
        // Three entries serve as a mark: a list that still holds exactly these was not touched by
        // the call.
        for (ComboBoxState &key : f.form.remoteKeys)
            key.items = numbers(1, 3);
        f.form.remoteKeys[0].setText(QStringLiteral("07"));
        // Key 4 is the one that fails. Keys 0 and 5 stand on either side of it and both hold a
        // leading zero, so their texts show which of them was processed.
        f.form.remoteKeys[4].setText(QStringLiteral("x"));
        f.form.remoteKeys[5].setText(QStringLiteral("08"));

        // The handler ends at the conversion error but does not undo what was done before it, so
        // the keys are left in a mixed state.
        f.form.runHandler([&] { applyLaneCount(f.form); });

        QCOMPARE(f.fx.messages.size(), 1);
        QVERIFY(f.fx.messages.first().text.contains(f.form.remoteKeys[4].label));
        QCOMPARE(f.form.remoteKeys[0].text, QStringLiteral("7")); // before: rebuilt
        // Key 0 has its new text but no entries: its list was emptied, and the error came before
        // it was filled again.
        QVERIFY(f.form.remoteKeys[0].items.isEmpty());
        QCOMPARE(f.form.remoteKeys[5].text, QStringLiteral("08")); // after: untouched
        QCOMPARE(f.form.remoteKeys[5].items, numbers(1, 3));
    }

    void lowerThenRaiseKeepsTheArrays()
    {
        Fixture f;
        f.form.prize.winTotal[30] = 7;
        // Position 9 is lane count 10, so entry 30 drops out of the grid. Its value has to survive
        // in the prize array and be there when the count goes back to 40.
        f.form.laneCountList.select(9);
        applyLaneCount(f.form);
        f.form.laneCountList.select(39);
        applyLaneCount(f.form);
        QCOMPARE(f.form.prize.winTotal[30], 7);
        QCOMPARE(f.form.prizeGrid.rowCount, 41);
    }

    void resetTotalNormalisedOnExit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Values above the maximum are pulled down to it, and zero is raised to 1.
        QTest::newRow("above 65535") << "70000"
                                     << "65535";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("in range") << "12345"
                                  << "12345";
        QTest::newRow("the maximum") << "65535"
                                     << "65535";
        // A negative total passes through here unchanged; the draw simulation refuses it with its
        // own range check.
        QTest::newRow("negative stays") << "-3"
                                        << "-3";
    }
    void resetTotalNormalisedOnExit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        f.form.resetTotalList.setText(typed);
        normaliseResetTotal(f.form);
        QCOMPARE(f.form.resetTotalList.text, expected);
    }

    void resetTotalThatDoesNotConvertIsReported()
    {
        Fixture f;
        f.form.resetTotalList.setText(QString());
        // The conversion fails before anything is written back, so the field keeps the text it had
        // and the message names the field.
        f.form.runHandler([&] { normaliseResetTotal(f.form); });
        QCOMPARE(f.fx.messages.size(), 1);
        QVERIFY(f.fx.messages.first().text.contains(QStringLiteral("抽奖参数重置总数")));
        QCOMPARE(f.form.resetTotalList.text, QString());
    }
};

QTEST_GUILESS_MAIN(LaneCountTest)
#include "LaneCountTest.moc"
