/*
 * Drives the prize grid's cell editor on a bare MainForm by calling the handlers a user's actions
 * lead to: editPrizeCell for a mouse release, limitPenValue for a key release, commitGridEditor
 * for leaving the editor. A release toggles the cell and opens the editor over it, key releases
 * keep the text within bounds, and the commit writes the text into the cell. The editor's text
 * doubles as the pen, the value a release puts into a zero cell. Refused actions are checked by
 * comparing a snapshot taken before them with the form afterwards.
 */
#include <QTest>

#include "FakeEffects.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "form/MainForm.h"

using namespace ld;

// Lets the enum travel through QVariant, which addColumn and QFETCH need for a data column of this
// type.
Q_DECLARE_METATYPE(ld::MouseButton)

class PrizeGridEditingTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    // Declared after fx so that it is destroyed first: the form is built on fx and reports its
    // messages there.
    std::unique_ptr<MainForm> form;

    // Cell rectangles of the shaped grid in its client coordinates: columns
    // 60, 70, 80, 80 wide, rows 15 high, 1-pixel lines.
    static QRect cellRect(int column, int row)
    {
        // Each left edge is the previous one plus its width plus the 1-pixel line: 0+60+1=61,
        // 61+70+1=132, 132+80+1=213.
        static const int lefts[] = {0, 61, 132, 213};
        static const int widths[] = {60, 70, 80, 80};
        // Rows repeat every 16 pixels, 15 of cell and 1 of line, so lane 2 starts at 32. Row 0 is
        // the header, which makes the row number equal the lane number.
        return QRect(lefts[column], row * 16, widths[column], 15);
    }
    void release(int column, int row, MouseButton button = MouseButton::Left)
    {
        // The column must be 0 to 3, as cellRect indexes its arrays unchecked. The case outside
        // every cell therefore calls editPrizeCell directly.
        editPrizeCell(*form, button, column, row, cellRect(column, row));
    }
    // Holds copies, so edits made to the form after the snapshot do not reach it.
    struct Snapshot {
        PrizeTable prize;
        GridEditorState editor;
    };
    Snapshot snapshot() const { return {form->prize, form->gridEditor}; }
    void verifyUnchanged(const Snapshot &before)
    {
        // Columns 1 to 3 hold the data; column 0 is the lane label and has no values to compare.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(form->prize.column(c), before.prize.column(c));
        QCOMPARE(form->gridEditor.visible, before.editor.visible);
        QCOMPARE(form->gridEditor.text, before.editor.text);
        QCOMPARE(form->gridEditor.geometry, before.editor.geometry);
        QCOMPARE(form->gridEditor.editColumn, before.editor.editColumn);
        QCOMPARE(form->gridEditor.editRow, before.editor.editRow);
    }

private slots:
    void init()
    {
        // QtTest runs init before each test function and each data row, so no case sees the table
        // or messages of another.
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        // With 40 lanes the last valid row is 40, which makes row 41 the first one below the
        // table.
        shapePrizeGrid(*form, 40);
        // This total is the upper limit for the pen, so it must be a readable number before any
        // key release is tried.
        form->resetTotalList.setText(QStringLiteral("10000"));
    }

    void clickOnAnEmptyCellPutsThePenValueInAtOnce()
    {
        // Counted as a difference, because shaping the grid in init may already have repainted it.
        const int repaints = form->prizeGrid.repaints;
        release(2, 5);
        // No text was set, so 100 is the pen a fresh form starts with.
        QCOMPARE(form->prize.releaseStart[5], 100);
        QVERIFY(form->gridEditor.visible);
        QCOMPARE(form->gridEditor.editColumn, 2);
        QCOMPARE(form->gridEditor.editRow, 5);
        QCOMPARE(form->gridEditor.focusRequests, 1);
        QCOMPARE(form->prizeGrid.repaints, repaints + 1);

        form->gridEditor.text = QStringLiteral("25");
        limitPenValue(*form);
        QCOMPARE(form->prize.releaseStart[5], 100); // a key release writes nothing
        commitGridEditor(*form);
        QCOMPARE(form->prize.releaseStart[5], 25);
        QVERIFY(!form->gridEditor.visible);
    }

    void clickOnAFilledCellClearsItAndLeavingWritesThePen()
    {
        form->prize.releaseInterval[9] = 30;
        // The pen differs from both 30 and 0, so the two steps can be told apart: the release
        // turns 30 into 0 without using the pen, and the commit then writes 7.
        form->gridEditor.text = QStringLiteral("7");
        release(3, 9);
        QCOMPARE(form->prize.releaseInterval[9], 0);
        commitGridEditor(*form);
        QCOMPARE(form->prize.releaseInterval[9], 7);
    }

    void editorIsPlacedOverTheCell()
    {
        // The grid lies 58 below the table box's top; the editor starts 60 wide.
        // Column 1 of lane 2 (cell at 61,32, 70x15): the editor's left comes
        // from its width before, 60.
        release(1, 2);
        // The top is 58+32+1=91, and width and height are the cell's plus one, 71 and 16. The
        // order of the two releases matters, since the second left edge depends on the width this
        // one leaves behind. There the top is 58+64+1=123.
        QCOMPARE(form->gridEditor.geometry, QRect(58, 91, 71, 16));
        // Column 3 of lane 4 (cell at 213,64, 80x15), after an editor 71 wide.
        release(3, 4);
        QCOMPARE(form->gridEditor.geometry, QRect(215, 123, 81, 16));
    }

    // Each row breaks one condition for an edit: the button, the header row, the lane column, a
    // position off the grid or the lock on column 1.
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

        // One filled and one empty cell on lane 6, so an edit that slipped through would show
        // either way: 4 would turn to 0, and 0 would take the pen's 42.
        form->prize.winTotal[6] = 4;
        form->prize.releaseStart[6] = 0;
        // Opens the editor on a cell none of the refused releases touch, before the lock is set.
        release(3, 12);
        form->gridEditor.text = QStringLiteral("42");
        form->winTotalLocked = locked;
        const Snapshot before = snapshot();

        // The rectangle is built by hand because column -1 has no entry in cellRect's arrays; it
        // gets an empty rectangle instead.
        editPrizeCell(*form, button, column, row,
                      column < 0 ? QRect() : QRect(cellRect(column, 0).left(), row * 16, 70, 15));
        verifyUnchanged(before);

        // The editor must still belong to column 3 of lane 12, so its text lands there and not in
        // the refused cell.
        commitGridEditor(*form);
        QCOMPARE(form->prize.releaseInterval[12], 42);
    }

    void lockedWinTotalsLeaveTheOtherColumnsEditable()
    {
        form->winTotalLocked = true;
        release(1, 3);
        QCOMPARE(form->prize.winTotal[3], 0);
        QVERIFY(!form->gridEditor.visible);
        // No commit lies between the two releases, yet both cells hold 100, because each release
        // writes the pen at once.
        release(2, 3);
        release(3, 4);
        QCOMPARE(form->prize.releaseStart[3], 100);
        QCOMPARE(form->prize.releaseInterval[4], 100);
    }

    void disabledTableBoxTakesNoEdits()
    {
        // The editor has to be opened while the box is still enabled; otherwise there would be
        // nothing for the key release and the commit to leave alone.
        release(2, 3);
        form->prizeBox.enabled = false;
        form->gridEditor.text = QStringLiteral("55");
        const Snapshot before = snapshot();
        release(3, 8);
        limitPenValue(*form);
        commitGridEditor(*form);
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
        // An empty text counts as 0, so deleting all digits is no error.
        QTest::newRow("all digits deleted") << "10000"
                                            << ""
                                            << "0";
        // The lower end wins over the limit: with a total of -5 the 3 becomes 0, not -5.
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
        form->resetTotalList.setText(resetTotal);
        form->gridEditor.text = typed;
        limitPenValue(*form);
        QCOMPARE(form->gridEditor.text, after);
    }

    void unreadableTextsEndTheStepAndKeepTheCell()
    {
        // Letters only arrive by pasting.
        form->prize.releaseStart[3] = 0;
        // The pen is read before anything changes, so a release on a zero cell with this text
        // leaves the cell at 0 and the editor closed. runHandler turns the failure into a message.
        form->gridEditor.text = QStringLiteral("12a");
        const Snapshot closed = snapshot();
        form->runHandler([&] { release(2, 3); });
        verifyUnchanged(closed);
        QCOMPARE(fx.messages.size(), 1);

        // A readable pen puts 5 into the cell and opens the editor, the starting point for the
        // failures below.
        form->gridEditor.text = QStringLiteral("5");
        release(2, 3);
        form->gridEditor.text = QStringLiteral("x5");
        form->runHandler([&] { limitPenValue(*form); });
        QCOMPARE(form->gridEditor.text, QStringLiteral("x5"));

        // Now the pen is fine and the limit is not, so the message has to name the reset total's
        // field.
        form->gridEditor.text = QStringLiteral("5");
        form->resetTotalList.setText(QStringLiteral("lots"));
        form->runHandler([&] { limitPenValue(*form); });
        QCOMPARE(form->gridEditor.text, QStringLiteral("5"));
        QVERIFY(fx.messages.last().text.contains(form->resetTotalList.label));

        form->gridEditor.text = QStringLiteral("x5");
        form->runHandler([&] { commitGridEditor(*form); });
        // The cell keeps the 5 from the last good release, and the editor stays open with its text
        // so that it can be corrected.
        QCOMPARE(form->prize.releaseStart[3], 5);
        QVERIFY(form->gridEditor.visible);
        // One message per failed step: the release, the two key releases and the commit.
        QCOMPARE(fx.messages.size(), 4);
    }

    void commitLandsAfterTheLaneCountDropped()
    {
        release(1, 30);
        form->gridEditor.text = QStringLiteral("9");
        // Lane 30 is no longer shown, but the commit goes by the editor's stored column and row,
        // so the 9 still reaches it.
        shapePrizeGrid(*form, 10);
        commitGridEditor(*form);
        QCOMPARE(form->prize.winTotal[30], 9);
    }
};

QTEST_GUILESS_MAIN(PrizeGridEditingTest)
#include "PrizeGridEditingTest.moc"
