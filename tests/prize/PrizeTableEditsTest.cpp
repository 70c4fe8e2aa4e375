// The prize table's changes beyond the mouse gesture: the undo history over
// its cells, the question before "清除数据", the keyboard's cell and a block
// pasted from a spreadsheet.
#include <QTest>

#include "FakeEffects.h"
#include "StartedForm.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"
#include "prize/DrawSimulation.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "prize/PrizeTableEdits.h"

using namespace ld;

using Rows = QList<QList<qint32>>;

class PrizeTableEditsTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    std::unique_ptr<MainForm> form;

    // Lanes 1..4 shown, the table editable, reset total 1000.
    void setUp()
    {
        // setUp is not a slot, so QtTest does not run it: each case that needs the form calls it
        // first. It replaces fx as well, so any answer or setting for a case has to be made after
        // it.
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        shapePrizeGrid(*form, 4);
        form->prizeBox.enabled = true;
        form->resetTotalList.setText(QStringLiteral("1000"));
        // Four different totals, so a value that lands on the wrong lane shows up in the
        // comparison.
        for (int lane = 1; lane <= 4; ++lane)
            form->prize.winTotal[lane] = lane * 10;
    }
    // Lanes count from 1 and element 0 is unused here, so the range runs from begin()+1 to
    // begin()+5, one past lane 4.
    QList<qint32> winTotals() const { return {form->prize.winTotal.begin() + 1, form->prize.winTotal.begin() + 5}; }
    void cursorAt(int column, int row)
    {
        // The keyboard's cell and the open editor's cell are the same two fields; setting them
        // does not open the editor.
        form->gridEditor.editColumn = column;
        form->gridEditor.editRow = row;
    }

private slots:
    // Each action is one step: undone newest first, redone in order, and a
    // new change ends what could be redone.
    void everyChangeCanBeUndone()
    {
        setUp();
        const QList<qint32> start{10, 20, 30, 40};
        editPrizeCell(*form, MouseButton::Left, 1, 2, QRect(61, 32, 70, 15)); // toggles 20 to 0
        // The release and the commit count as two steps, so undo passes through the 0 between 20
        // and 7.
        form->gridEditor.text = QStringLiteral("7");
        commitGridEditor(*form);
        cursorAt(1, 3);
        clearCellAtCursor(*form);
        clearPrizeData(*form);
        QCOMPARE(winTotals(), (QList<qint32>{0, 0, 0, 0}));

        // The table expected after each undo: the clearing, the delete on lane 3, the typed 7 and
        // the toggle are taken back in that order.
        const QList<QList<qint32>> backwards{{10, 7, 0, 40}, {10, 7, 30, 40}, {10, 0, 30, 40}, start};
        for (const QList<qint32> &expected : backwards) {
            undoPrizeEdit(*form);
            QCOMPARE(winTotals(), expected);
        }
        // A fifth undo finds an empty history and must leave the table alone.
        undoPrizeEdit(*form); // nothing left to undo
        QCOMPARE(winTotals(), start);
        // Two redos repeat the toggle and the commit, so lane 2 goes from 20 through 0 to 7, while
        // lane 3 keeps its 30.
        redoPrizeEdit(*form);
        redoPrizeEdit(*form);
        QCOMPARE(winTotals(), (QList<qint32>{10, 7, 30, 40}));

        // Two undone steps, the delete on lane 3 and the clearing, are still waiting for redo
        // here. This new change has to discard them.
        cursorAt(1, 4);
        clearCellAtCursor(*form);
        redoPrizeEdit(*form); // the delete ended the redo of the rest
        QCOMPARE(winTotals(), (QList<qint32>{10, 7, 30, 0}));
        // Undo goes back past the delete to the steps before it, not through
        // the ones it discarded.
        undoPrizeEdit(*form);
        // The first undo brings lane 4 back to 40, the second takes lane 2 from 7 to 0.
        undoPrizeEdit(*form);
        QCOMPARE(winTotals(), (QList<qint32>{10, 0, 30, 40}));
    }

    // A table loaded from a settings file is not undone into the one before.
    void aLoadedDocumentEndsTheHistory()
    {
        StartedForm s;
        // Puts one step into the history, column 1 of lane 1 set to 7. Without a step the undo
        // below would have nothing to do and the case would show nothing.
        changePrizeCells(s.form, {{1, 1, 7}});
        QVERIFY(applySettingsDocument(s.form, ProfileFile("[DataS1]\r\n1=5\r\n"), FullScope));
        undoPrizeEdit(s.form);
        // The 5 comes from the loaded document. Had the step survived loading, undo would have put
        // back the value from before the 7.
        QCOMPARE(s.form.prize.winTotal[1], 5);
    }

    void clearingAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void clearingAsksFirst()
    {
        QFETCH(bool, answer);
        setUp();
        // Has to follow setUp, which replaces fx and with it any answer given earlier.
        fx.confirmAnswer = answer;
        clearPrizeData(*form);
        QCOMPARE(fx.questions.size(), 1);
        const QList<qint32> expected = answer ? QList<qint32>{0, 0, 0, 0} : QList<qint32>{10, 20, 30, 40};
        QCOMPARE(winTotals(), expected);
        // Both answers end with the same totals: after a yes the undo restores them, after a no
        // there is no step to take back.
        undoPrizeEdit(*form);
        QCOMPARE(winTotals(), (QList<qint32>{10, 20, 30, 40}));
    }

    // The keyboard's cell stays on the data cells of the lanes shown.
    void cursorStaysOnTheTable()
    {
        setUp();
        moveGridCursor(*form, 0, 1); // no cell yet: the first
        QCOMPARE(QPoint(form->gridEditor.editColumn, form->gridEditor.editRow), QPoint(1, 1));
        moveGridCursor(*form, -1, -1);
        QCOMPARE(QPoint(form->gridEditor.editColumn, form->gridEditor.editRow), QPoint(1, 1));
        // From 1,1 this would lead to 6,21; it stops at the last data column, 3, and the last lane
        // shown, 4.
        moveGridCursor(*form, 5, 20);
        QCOMPARE(QPoint(form->gridEditor.editColumn, form->gridEditor.editRow), QPoint(3, 4));
    }

    void typingOpensTheEditorWithTheDigit()
    {
        setUp();
        cursorAt(2, 3);
        // The digit that was typed replaces the editor's previous text, so the commit writes 5 and
        // not the old pen.
        openGridEditor(*form, QRect(132, 48, 80, 15), QStringLiteral("5"));
        QVERIFY(form->gridEditor.visible);
        QCOMPARE(form->gridEditor.text, QStringLiteral("5"));
        commitGridEditor(*form);
        QCOMPARE(form->prize.releaseStart[3], 5);
        // A locked column takes no keys either.
        form->winTotalLocked = true;
        // The lock covers column 1, so neither typing nor the delete key may change the 10 on lane
        // 1.
        cursorAt(1, 1);
        openGridEditor(*form, QRect(61, 16, 70, 15), QStringLiteral("9"));
        QVERIFY(!form->gridEditor.visible);
        clearCellAtCursor(*form);
        QCOMPARE(form->prize.winTotal[1], 10);
    }

    void parsingASpreadsheetBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("error"); // empty: parsed
        // The line end after the last row closes that row and does not add an empty one.
        QTest::newRow("rows and tabs, CR LF after the last") << "1\t2\r\n3\t4\r\n" << Rows{{1, 2}, {3, 4}} << "";
        QTest::newRow("one value") << "5" << Rows{{5}} << "";
        QTest::newRow("the reset total itself") << "1000" << Rows{{1000}} << "";
        QTest::newRow("line feeds, blanks around") << " 7 \n8\n" << Rows{{7}, {8}} << "";
        // Two tabs in a row enclose an empty cell, which counts as 0 and keeps the 3 in the third
        // column.
        QTest::newRow("an empty cell is 0") << "1\t\t3" << Rows{{1, 0, 3}} << "";
        // The message counts rows and cells from 1 and quotes the text. One bad cell empties the
        // whole result, the good first row included.
        QTest::newRow("a word") << "1\t2\n3\tx" << Rows{}
                                << "粘贴的数据第2行第2格 'x' 不是 0 到 1000 之间的整数，未粘贴。";
        // The limit itself is allowed: 1000 is accepted above, 1001 is the first value refused.
        QTest::newRow("above the reset total")
            << "1001" << Rows{} << "粘贴的数据第1行第1格 '1001' 不是 0 到 1000 之间的整数，未粘贴。";
        QTest::newRow("negative") << "-1" << Rows{} << "粘贴的数据第1行第1格 '-1' 不是 0 到 1000 之间的整数，未粘贴。";
        // A fraction is refused, not rounded.
        QTest::newRow("a decimal point") << "2.5" << Rows{}
                                         << "粘贴的数据第1行第1格 '2.5' 不是 0 到 1000 之间的整数，未粘贴。";
    }
    void parsingASpreadsheetBlock()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QFETCH(QString, error);
        const PastedBlock block = parsePastedBlock(text, 1000);
        QCOMPARE(block.rows, rows);
        QCOMPARE(block.error, error);
    }

    // All or nothing, from the keyboard's cell on.
    void pastingFillsTheCells_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QList<qint32>>("winTotals");
        QTest::addColumn<QList<qint32>>("releaseStarts");
        QTest::addColumn<bool>("refused");
        const QList<qint32> before{10, 20, 30, 40}, none{0, 0, 0, 0};
        // From column 1 of lane 2 on, 1 and 2 go to the win total and release start of lane 2, 3
        // and 4 to those of lane 3.
        QTest::newRow("two by two") << QPoint(1, 2) << "1\t2\r\n3\t4\r\n"
                                    << false << QList<qint32>{10, 1, 3, 40} << QList<qint32>{0, 2, 4, 0} << false;
        QTest::newRow("ending on the last lane shown")
            << QPoint(1, 3) << "1\n2" << false << QList<qint32>{10, 20, 1, 2} << none << false;
        // The third row would need lane 5 while four are shown, so the two rows that would fit are
        // not written either.
        QTest::newRow("rows below the lanes shown") << QPoint(1, 3) << "1\n2\n3" << false << before << none << true;
        QTest::newRow("columns beyond the last") << QPoint(3, 1) << "1\t2" << false << before << none << true;
        QTest::newRow("not a number") << QPoint(1, 1) << "1\tx" << false << before << none << true;
        // The 2 is meant for an unlocked column, yet the whole block is refused because its first
        // column is locked. The next row shows that the same lock lets a block through that starts
        // in column 2.
        QTest::newRow("win totals locked") << QPoint(1, 1) << "1\t2" << true << before << none << true;
        QTest::newRow("locked, other columns")
            << QPoint(2, 1) << "5" << true << before << QList<qint32>{5, 0, 0, 0} << false;
    }
    void pastingFillsTheCells()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QString, text);
        QFETCH(bool, locked);
        QFETCH(QList<qint32>, winTotals);
        QFETCH(QList<qint32>, releaseStarts);
        QFETCH(bool, refused);
        setUp();
        form->winTotalLocked = locked;
        cursorAt(cursor.x(), cursor.y());
        pastePrizeBlock(*form, text);
        // The fetched variable has the same name as the method, so the method needs this-> to be
        // reached.
        QCOMPARE(this->winTotals(), winTotals);
        QCOMPARE(QList<qint32>(form->prize.releaseStart.begin() + 1, form->prize.releaseStart.begin() + 5),
                 releaseStarts);
        // A refusal gives exactly one message, a successful paste none.
        QCOMPARE(fx.messages.size(), refused ? 1 : 0);
        QCOMPARE(form->prizeHistory.steps.size(), refused ? 0 : 1); // one undo takes the whole block back
    }
};

QTEST_GUILESS_MAIN(PrizeTableEditsTest)
#include "PrizeTableEditsTest.moc"
