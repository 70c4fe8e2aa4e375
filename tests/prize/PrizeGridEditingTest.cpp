#include <QtTest>

#include "FakeEffects.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "form/MainForm.h"

Q_DECLARE_METATYPE(MouseButton)

class PrizeGridEditingTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    std::unique_ptr<MainForm> form;

    // Cell rectangles of the shaped grid in its client coordinates: columns
    // 60, 70, 80, 80 wide, rows 15 high, 1-pixel lines.
    static QRect cellRect(int column, int row)
    {
        static const int lefts[] = {0, 61, 132, 213};
        static const int widths[] = {60, 70, 80, 80};
        return QRect(lefts[column], row * 16, widths[column], 15);
    }
    void release(int column, int row, MouseButton button = MouseButton::Left)
    {
        StringGrid1MouseUp(*form, button, column, row, cellRect(column, row));
    }
    struct Snapshot {
        PrizeTable prize;
        GridEditorState editor;
    };
    Snapshot snapshot() const { return {form->prize, form->HYEdit}; }
    void verifyUnchanged(const Snapshot &before)
    {
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(form->prize.column(c), before.prize.column(c));
        QCOMPARE(form->HYEdit.visible, before.editor.visible);
        QCOMPARE(form->HYEdit.text, before.editor.text);
        QCOMPARE(form->HYEdit.geometry, before.editor.geometry);
        QCOMPARE(form->HYEdit.editColumn, before.editor.editColumn);
        QCOMPARE(form->HYEdit.editRow, before.editor.editRow);
    }

private slots:
    void init()
    {
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        SetupPrizeGrid(*form, 40);
        form->ComboBox12.setText(QStringLiteral("10000"));
    }

    void clickOnAnEmptyCellPutsThePenValueInAtOnce()
    {
        const int repaints = form->StringGrid1.repaints;
        release(2, 5);
        QCOMPARE(form->prize.releaseStart[5], 100);
        QVERIFY(form->HYEdit.visible);
        QCOMPARE(form->HYEdit.editColumn, 2);
        QCOMPARE(form->HYEdit.editRow, 5);
        QCOMPARE(form->HYEdit.focusRequests, 1);
        QCOMPARE(form->StringGrid1.repaints, repaints + 1);

        form->HYEdit.text = QStringLiteral("25");
        HYEditKeyUp(*form);
        QCOMPARE(form->prize.releaseStart[5], 100); // a key release writes nothing
        HYEditMouseLeave(*form);
        QCOMPARE(form->prize.releaseStart[5], 25);
        QVERIFY(!form->HYEdit.visible);
    }

    void clickOnAFilledCellClearsItAndLeavingWritesThePen()
    {
        form->prize.releaseInterval[9] = 30;
        form->HYEdit.text = QStringLiteral("7");
        release(3, 9);
        QCOMPARE(form->prize.releaseInterval[9], 0);
        HYEditMouseLeave(*form);
        QCOMPARE(form->prize.releaseInterval[9], 7);
    }

    void editorIsPlacedOverTheCell()
    {
        // The grid lies 58 below the table box's top; the editor starts 60 wide.
        // Column 1 of lane 2 (cell at 61,32, 70x15): the editor's left comes
        // from its width before, 60.
        release(1, 2);
        QCOMPARE(form->HYEdit.geometry, QRect(58, 91, 71, 16));
        // Column 3 of lane 4 (cell at 213,64, 80x15), after an editor 71 wide.
        release(3, 4);
        QCOMPARE(form->HYEdit.geometry, QRect(215, 123, 81, 16));
    }

    void refusedReleasesLeaveAnOpenEditorWhereItIs_data()
    {
        QTest::addColumn<MouseButton>("button");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("locked");
        QTest::newRow("right button on a data cell") << MouseButton::Right << 2 << 6 << false;
        QTest::newRow("middle button") << MouseButton::Middle << 3 << 6 << false;
        QTest::newRow("header cell") << MouseButton::Left << 2 << 0 << false;
        QTest::newRow("lane cell") << MouseButton::Left << 0 << 6 << false;
        QTest::newRow("outside every cell") << MouseButton::Left << -1 << -1 << false;
        QTest::newRow("below the last lane") << MouseButton::Left << 2 << 41 << false;
        QTest::newRow("locked win totals") << MouseButton::Left << 1 << 6 << true;
    }
    void refusedReleasesLeaveAnOpenEditorWhereItIs()
    {
        QFETCH(MouseButton, button);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(bool, locked);

        form->prize.winTotal[6] = 4;
        form->prize.releaseStart[6] = 0;
        release(3, 12);
        form->HYEdit.text = QStringLiteral("42");
        form->WinTotalLocked = locked;
        const Snapshot before = snapshot();

        StringGrid1MouseUp(*form, button, column, row,
                           column < 0 ? QRect() : QRect(cellRect(column, 0).left(), row * 16, 70, 15));
        verifyUnchanged(before);

        HYEditMouseLeave(*form);
        QCOMPARE(form->prize.releaseInterval[12], 42);
    }

    void lockedWinTotalsLeaveTheOtherColumnsEditable()
    {
        form->WinTotalLocked = true;
        release(1, 3);
        QCOMPARE(form->prize.winTotal[3], 0);
        QVERIFY(!form->HYEdit.visible);
        release(2, 3);
        release(3, 4);
        QCOMPARE(form->prize.releaseStart[3], 100);
        QCOMPARE(form->prize.releaseInterval[4], 100);
    }

    void disabledTableBoxTakesNoEdits()
    {
        release(2, 3);
        form->GroupBox6.enabled = false;
        form->HYEdit.text = QStringLiteral("55");
        const Snapshot before = snapshot();
        release(3, 8);
        HYEditKeyUp(*form);
        HYEditMouseLeave(*form);
        verifyUnchanged(before);
    }

    void keyReleaseKeepsThePenWithinTheResetTotal_data()
    {
        QTest::addColumn<QString>("resetTotal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("above the total") << "10000"
                                         << "99999"
                                         << "10000";
        QTest::newRow("equal to the total") << "10000"
                                            << "10000"
                                            << "10000";
        QTest::newRow("below the total") << "800"
                                         << "799"
                                         << "799";
        QTest::newRow("all digits deleted") << "10000"
                                            << ""
                                            << "0";
        QTest::newRow("negative total admits nothing above 0") << "-5"
                                                               << "3"
                                                               << "0";
    }
    void keyReleaseKeepsThePenWithinTheResetTotal()
    {
        QFETCH(QString, resetTotal);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        release(2, 3);
        form->ComboBox12.setText(resetTotal);
        form->HYEdit.text = typed;
        HYEditKeyUp(*form);
        QCOMPARE(form->HYEdit.text, after);
    }

    void unreadableTextsEndTheStepAndKeepTheCell()
    {
        // Letters only arrive by pasting.
        form->prize.releaseStart[3] = 0;
        form->HYEdit.text = QStringLiteral("12a");
        const Snapshot closed = snapshot();
        form->runHandler([&] { release(2, 3); });
        verifyUnchanged(closed);
        QCOMPARE(fx.messages.size(), 1);

        form->HYEdit.text = QStringLiteral("5");
        release(2, 3);
        form->HYEdit.text = QStringLiteral("x5");
        form->runHandler([&] { HYEditKeyUp(*form); });
        QCOMPARE(form->HYEdit.text, QStringLiteral("x5"));

        form->HYEdit.text = QStringLiteral("5");
        form->ComboBox12.setText(QStringLiteral("lots"));
        form->runHandler([&] { HYEditKeyUp(*form); });
        QCOMPARE(form->HYEdit.text, QStringLiteral("5"));
        QVERIFY(fx.messages.last().text.contains(form->ComboBox12.label));

        form->HYEdit.text = QStringLiteral("x5");
        form->runHandler([&] { HYEditMouseLeave(*form); });
        QCOMPARE(form->prize.releaseStart[3], 5);
        QVERIFY(form->HYEdit.visible);
        QCOMPARE(fx.messages.size(), 4);
    }

    void commitLandsAfterTheLaneCountDropped()
    {
        release(1, 30);
        form->HYEdit.text = QStringLiteral("9");
        SetupPrizeGrid(*form, 10);
        HYEditMouseLeave(*form);
        QCOMPARE(form->prize.winTotal[30], 9);
    }
};

QTEST_GUILESS_MAIN(PrizeGridEditingTest)
#include "PrizeGridEditingTest.moc"
