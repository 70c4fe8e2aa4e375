/*
 * Drives a real MainWindow with synthetic mouse and key events, then checks the numbers in
 * state().prize and the line editor that opens over the grid. init builds a fresh window before
 * each test and cleanup destroys it, so a test starts with 40 lanes, a reset total of 10000 and a
 * pen value of 100. Grid row n goes with index n of the prize arrays; column 1 is winTotal, 2
 * releaseStart, 3 releaseInterval, while row 0 is the header and column 0 the lane labels. A click
 * changes its cell at once; typed text waits for Enter or for the pointer to leave.
 */
#include <QTest>
#include <QSignalSpy>

#include "TestShellHooks.h"
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>

#include "app/PrizeGridView.h"
#include "app/MainWindow.h"
#include "prize/LaneCount.h"

using namespace ld;

class PrizeGridGestureTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    // This and m_editor point into the window's own widget tree: they dangle after cleanup until
    // init looks them up again.
    PrizeGridView *m_grid = nullptr;
    QLineEdit *m_editor = nullptr;

    MainForm &state() { return m_window->state(); }
    ShellHooks hooks()
    {
        // QFAIL returns from this lambda alone: an unexpected message box marks the test failed,
        // but the window's code runs on.
        return testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); });
    }
    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell = m_grid->cellRect(column, row);
        // A failure here returns from click, not from the test that called it. cellRect is in
        // viewport coordinates, so the event goes to the viewport.
        QVERIFY2(!cell.isNull(), "cell out of sight");
        QTest::mouseClick(m_grid->viewport(), button, {}, cell.center());
    }
    // What the window system sends when the pointer moves out of the editor.
    void pointerLeavesEditor()
    {
        QEvent leave(QEvent::Leave);
        // sendEvent delivers before it returns, so the caller can check the written value on its
        // next line.
        QCoreApplication::sendEvent(m_editor, &leave);
    }
    void chooseByOperator(const QString &name, int index)
    {
        auto *combo = m_window->findChild<QComboBox *>(name);
        QVERIFY(combo);
        combo->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is sent by hand.
        emit combo->activated(index);
    }

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void init()
    {
        // Must come before the window is built, so that it finds no settings of an earlier test.
        // The result is ignored because the file may not exist.
        QFile::remove(m_dir.filePath(QStringLiteral("Config.ini")));
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->show();
        m_window->activateWindow(); // a display without a window manager activates nothing itself
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->handle([&] {
            // The list counts from 0: index 39 gives 40 lanes. The selection comes first, since
            // applyLaneCount works from it.
            state().laneCountList.select(39);
            applyLaneCount(state());
            // The upper limit for typed values; the editor text below is the pen value that a
            // click puts into an empty cell.
            state().resetTotalList.setText(QStringLiteral("10000"));
            state().gridEditor.text = QStringLiteral("100");
        });
        m_grid = m_window->findChild<PrizeGridView *>(QStringLiteral("prizeGrid"));
        m_editor = m_window->findChild<QLineEdit *>(QStringLiteral("gridEditor"));
        QVERIFY(m_grid && m_editor);
        QVERIFY(!m_editor->isVisible());
    }
    void cleanup() { m_window.reset(); }

    void clickOnAnEmptyCellPutsThePenValueInAtOnce()
    {
        click(2, 3);
        QCOMPARE(state().prize.releaseStart[3], 100);
        QVERIFY(m_editor->isVisible());
        QVERIFY(m_editor->hasFocus());
        // The whole text is selected, so the first digit typed replaces 100 instead of extending
        // it.
        QCOMPARE(m_editor->selectedText(), QStringLiteral("100"));
        // The editor lies over the clicked cell.
        const QRect cellInBox(m_grid->viewport()->mapTo(m_editor->parentWidget(), m_grid->cellRect(2, 3).topLeft()),
                              m_grid->cellRect(2, 3).size());
        QVERIFY2(m_editor->geometry().intersects(cellInBox), "editor away from its cell");
    }

    // The table from the keyboard: arrows move the cell, a digit opens the
    // editor with it, Enter writes, Delete empties, Ctrl+V fills a block from
    // the clipboard, and Ctrl+Z takes each back, "清除数据" too.
    void keyboardEditsPasteAndUndo()
    {
        m_grid->setFocus();
        QTRY_VERIFY(m_grid->hasFocus());
        // Starts the cell from a known 0. Two Downs and a Right then lead through (1,1) and (1,2)
        // to (2,2), which is releaseStart[2].
        m_window->handle([&] { state().prize.releaseStart[2] = 0; });
        QTest::keyClick(m_grid, Qt::Key_Down); // the first cell
        QTest::keyClick(m_grid, Qt::Key_Down);
        QTest::keyClick(m_grid, Qt::Key_Right);
        QTest::keyClicks(m_grid, QStringLiteral("7"));
        QVERIFY(m_editor->isVisible() && m_editor->hasFocus());
        // The 7 went to the grid and opened the editor, which now has the focus; the 5 goes to the
        // editor and makes 75.
        QTest::keyClicks(m_editor, QStringLiteral("5"));
        QTest::keyClick(m_editor, Qt::Key_Return);
        QCOMPARE(state().prize.releaseStart[2], 75);
        QVERIFY(!m_editor->isVisible());
        QVERIFY(m_grid->hasFocus());

        QTest::keyClick(m_grid, Qt::Key_Delete);
        QCOMPARE(state().prize.releaseStart[2], 0);
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state().prize.releaseStart[2], 75);

        // Tabs part columns and line ends part rows. Pasted at (2,2), 1 and 2 land in lane 2's
        // start and interval, 3 and 4 in lane 3's.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
        QTest::keyClick(m_grid, Qt::Key_V, Qt::ControlModifier);
        // The extra parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<qint32>{state().prize.releaseStart[2], state().prize.releaseInterval[2],
                                state().prize.releaseStart[3], state().prize.releaseInterval[3]}),
                 (QList<qint32>{1, 2, 3, 4}));

        m_window->findChild<QPushButton *>(QStringLiteral("clearDataButton"))->click();
        QCOMPARE(state().prize.releaseInterval[3], 0);
        // Sent to the window instead of the grid: undo has to work after a click on a button
        // outside the table too.
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state().prize.releaseInterval[3], 4);
        // The clearing is undone already, so this takes back the paste. One step covers the block:
        // undoing its last cell alone would leave 1 here, not 75.
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state().prize.releaseStart[2], 75);
    }

    // Redo answers both keys it goes by, whatever the system's own binding.
    void redoAnswersBothKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void redoAnswersBothKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_grid->setFocus();
        QTRY_VERIFY(m_grid->hasFocus());
        // Delete turns 75 into 0, undo brings 75 back, and the key under test must give 0 again.
        m_window->handle([&] { state().prize.releaseStart[2] = 75; });
        QTest::keyClick(m_grid, Qt::Key_Down); // the first cell
        QTest::keyClick(m_grid, Qt::Key_Down);
        QTest::keyClick(m_grid, Qt::Key_Right);
        QTest::keyClick(m_grid, Qt::Key_Delete);
        QCOMPARE(state().prize.releaseStart[2], 0);
        QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state().prize.releaseStart[2], 75);
        QTest::keyClick(m_grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(state().prize.releaseStart[2], 0);
    }

    void typingThenLeavingCommits()
    {
        // The cell has to be empty, or the click would clear it instead of writing the pen value
        // of 100.
        m_window->handle([&] { state().prize.releaseInterval[4] = 0; });
        click(3, 4);
        QTest::keyClicks(m_editor, QStringLiteral("25"));
        QCOMPARE(m_editor->text(), QStringLiteral("25"));
        QCOMPARE(state().prize.releaseInterval[4], 100); // nothing written until the pointer leaves
        pointerLeavesEditor();
        QCOMPARE(state().prize.releaseInterval[4], 25);
        QVERIFY(!m_editor->isVisible());
    }

    void keyReleaseClampsToTheResetTotal()
    {
        click(2, 2);
        QTest::keyClicks(m_editor, QStringLiteral("99999"));
        // The fifth 9 takes the number past the reset total of 10000, and the text becomes that
        // limit.
        QCOMPARE(m_editor->text(), QStringLiteral("10000"));
        QTest::keyClick(m_editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_editor, Qt::Key_Backspace);
        // An emptied editor shows 0 and not an empty text.
        QCOMPARE(m_editor->text(), QStringLiteral("0"));
        QTest::keyClicks(m_editor, QStringLiteral("x"));
        QCOMPARE(state().gridEditor.text, QStringLiteral("0")); // only digits get in
    }

    void clickOnAFilledCellClearsIt()
    {
        m_window->handle([&] { state().prize.winTotal[5] = 30; });
        click(1, 5);
        QCOMPARE(state().prize.winTotal[5], 0);
        // The click also opened the editor with the pen value, and leaving writes it: the cell
        // goes from 30 to 0 to 100.
        pointerLeavesEditor();
        QCOMPARE(state().prize.winTotal[5], 100);
    }

    void refusedClicksLeaveAnOpenEditorWhereItIs_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::newRow("right click on a data cell") << 3 << 6 << int(Qt::RightButton);
        QTest::newRow("header") << 1 << 0 << int(Qt::LeftButton);
        QTest::newRow("lane label") << 0 << 6 << int(Qt::LeftButton);
    }
    void refusedClicksLeaveAnOpenEditorWhereItIs()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, button);
        click(2, 3);
        QTest::keyClicks(m_editor, QStringLiteral("42"));
        const QRect where = m_editor->geometry();
        // The interval of lane 6 is the cell the right click lands on, so a wrongly accepted click
        // would show here.
        const qint32 untouched = state().prize.releaseInterval[6];

        click(column, row, Qt::MouseButton(button));
        QVERIFY(m_editor->isVisible());
        QCOMPARE(m_editor->geometry(), where);
        QCOMPARE(m_editor->text(), QStringLiteral("42"));
        QCOMPARE(state().prize.releaseInterval[6], untouched);

        // The pending 42 still belongs to the cell where the editor was opened, whatever was
        // clicked since.
        pointerLeavesEditor();
        QCOMPARE(state().prize.releaseStart[3], 42);
    }

    void lockedWinTotalsRefuseEdits()
    {
        chooseByOperator(QStringLiteral("winStyle"), 1); // "累加"
        QVERIFY(state().winTotalLocked);
        click(1, 7);
        QCOMPARE(state().prize.winTotal[7], 0);
        QVERIFY(!m_editor->isVisible());

        // The lock covers column 1 alone: the same lane's releaseStart still takes the pen value.
        click(2, 7);
        QCOMPARE(state().prize.releaseStart[7], 100);
        QVERIFY(m_editor->isVisible());
    }

    void randomProbabilityShowsTheTableButIgnoresClicks()
    {
        // A value set beforehand shows that the switch to this mode and the ignored click leave
        // the table's numbers as they were.
        m_window->handle([&] { state().prize.winTotal[2] = 9; });
        chooseByOperator(QStringLiteral("winProbability"), 0); // "随机"
        QVERIFY(!m_grid->isEnabled());
        click(2, 2);
        QCOMPARE(state().prize.releaseStart[2], 0);
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(state().prize.winTotal[2], 9);
    }

    void gridScrollsWhenLanesDoNotFit()
    {
        QVERIFY(m_grid->verticalScrollBar()->maximum() > 0);
        // Lane 40 starts out of view, so the click below depends on the scrolling before it.
        QVERIFY(!m_grid->viewport()->rect().contains(m_grid->cellRect(1, 40)));
        m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->maximum());
        click(2, 40);
        QCOMPARE(state().prize.releaseStart[40], 100);
        // The header stays in place while the lanes scroll.
        QCOMPARE(m_grid->cellRect(2, 0).top(), 0);
        // cellAt undoes cellRect for the header even when scrolled: its centre is still column 2,
        // row 0, not a lane beneath it.
        QCOMPARE(m_grid->cellAt(m_grid->cellRect(2, 0).center()), QPoint(2, 0));
    }

    void pointOnAGridLineOrBelowTheLastLaneIsInNoCell()
    {
        m_window->handle([&] {
            // Index 2 gives three lanes, so row 3 is the last and the point 5 pixels under it is
            // in no cell.
            state().laneCountList.select(2);
            applyLaneCount(state());
        });
        QCOMPARE(m_grid->cellAt(QPoint(30, m_grid->cellRect(0, 3).bottom() + 5)), QPoint(-1, -1));
        // QRect::right() is the last pixel inside the cell, so one more is the line between two
        // columns.
        QCOMPARE(m_grid->cellAt(QPoint(m_grid->cellRect(0, 1).right() + 1, 20)), QPoint(-1, -1));
        // Has to exist before the click to record it. A release outside the cells is still
        // signalled once, with -1 for column and row.
        QSignalSpy released(m_grid, &PrizeGridView::cellMouseReleased);
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(released.size(), 1);
        QCOMPARE(released[0][1].toInt(), -1);
        QCOMPARE(released[0][2].toInt(), -1);
    }
};

QTEST_MAIN(PrizeGridGestureTest)
#include "PrizeGridGestureTest.moc"
