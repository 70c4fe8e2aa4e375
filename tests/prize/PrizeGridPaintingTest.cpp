/*
 * Checks how one cell of the prize grid is to be drawn, without drawing it. paintPrizeCell takes
 * the table, a column, a row and the cell's rectangle and returns a description: text, colours,
 * text position and optional frames. The cases compare that description for headers, lane labels,
 * non-zero values and zeros. They share one table, filled once and only read after that.
 */
#include <QTest>

#include "prize/PrizeGridPainting.h"
#include "form/PrizeTable.h"

using namespace ld;

Q_DECLARE_METATYPE(ld::CellColour)

class PrizeGridPaintingTest : public QObject {
    Q_OBJECT

    PrizeTable table;

private slots:
    // QtTest calls this once before the first case, unlike init, which would run before each data
    // row.
    void initTestCase()
    {
        // Lane 3 holds a positive number, a zero and a negative one, one per column, so one row
        // covers each kind of value.
        table.winTotal[3] = 150;
        table.releaseStart[3] = 0;
        table.releaseInterval[3] = -7;
        table.releaseStart[200] = 5;
    }

    void cellsShowTheirText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");

        QTest::newRow("lane header") << 0 << 0 << " 抽奖路数 ";
        QTest::newRow("win total header") << 1 << 0 << " 中奖总数 ";
        QTest::newRow("release start header") << 2 << 0 << " 放奖起始数 ";
        QTest::newRow("release interval header") << 3 << 0 << "最小放奖间隔";
        // The blanks after the number shrink by two for each further digit: four after 7, two
        // after 42, none after 100.
        QTest::newRow("lane 7") << 0 << 7 << "  No.7    ";
        QTest::newRow("lane 42") << 0 << 42 << "  No.42  ";
        QTest::newRow("lane 100") << 0 << 100 << "  No.100";
        QTest::newRow("value") << 1 << 3 << "150";
        QTest::newRow("zero") << 2 << 3 << "0";
        QTest::newRow("negative from a loaded file") << 3 << 3 << "-7";
        QTest::newRow("last row with room") << 2 << 200 << "5";
        // 200 is the last lane the arrays have room for. Row 201 must give an empty text instead
        // of reading past their end.
        QTest::newRow("beyond the arrays' room") << 2 << 201 << "";
    }
    void cellsShowTheirText()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(paintPrizeCell(table, column, row, QRect(0, 0, 60, 15)).text, text);
    }

    // Header and lane cells put their text at the cell's corner, 61,16. Value cells move it one
    // pixel in both directions, to 62,17.
    void cellsAreColouredAndPlacedByKind_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<CellColour>("background");
        QTest::addColumn<CellColour>("textColour");
        QTest::addColumn<QPoint>("textOrigin");

        // The cell lies at 61,16 with size 70x15.
        QTest::newRow("header") << 1 << 0 << true << CellColour::InactiveCaption << CellColour::GridDefault
                                << QPoint(61, 16);
        QTest::newRow("lane") << 0 << 3 << true << CellColour::Silver << CellColour::GridDefault << QPoint(61, 16);
        QTest::newRow("yellow on green") << 1 << 3 << true << CellColour::Green << CellColour::Yellow << QPoint(62, 17);
        // A zero gets no frame and the default colours, so it stands apart from the 150 in the row
        // above.
        QTest::newRow("zero on the grid's own background")
            << 2 << 3 << false << CellColour::GridDefault << CellColour::GridDefault << QPoint(62, 17);
    }
    void cellsAreColouredAndPlacedByKind()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(bool, framed);
        QFETCH(CellColour, background);
        QFETCH(CellColour, textColour);
        QFETCH(QPoint, textOrigin);

        const QRect cell(61, 16, 70, 15);
        const CellPainting p = paintPrizeCell(table, column, row, cell);
        QCOMPARE(p.frame.has_value(), framed);
        // A zero cell has no frame, and reading an empty optional is undefined, so the rectangle
        // is compared only where one is expected: 61-1=60, 16-1=15, 70+2=72, 15+2=17.
        if (framed)
            QCOMPARE(*p.frame, QRect(60, 15, 72, 17)); // one pixel outside on every side
        QCOMPARE(p.background, background);
        QCOMPARE(p.textColour, textColour);
        QCOMPARE(p.textOrigin, textOrigin);
    }

    void laneColumnReachesTenPixelsBeyondItsCell()
    {
        const CellPainting p = paintPrizeCell(table, 0, 5, QRect(0, 76, 60, 15));
        QVERIFY(p.secondFrame);
        // The left edge stays at 0 and the width is 60+10=70; above and below, the frame goes one
        // pixel past the cell, 76-1=75 and 15+2=17.
        QCOMPARE(*p.secondFrame, QRect(0, 75, 70, 17));
        // The second frame belongs to the lane column; a value column must not get one.
        QVERIFY(!paintPrizeCell(table, 1, 5, QRect(61, 76, 70, 15)).secondFrame);
    }
};

QTEST_GUILESS_MAIN(PrizeGridPaintingTest)
#include "PrizeGridPaintingTest.moc"
