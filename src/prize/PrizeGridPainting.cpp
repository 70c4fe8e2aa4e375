/*
 * Works out how a prize grid cell looks from its position and the prize arrays, without drawing
 * anything itself. Row 0 is settled first, then column 0, so the corner cell counts as header, and
 * what remains is read from the arrays.
 */
#include "prize/PrizeGridPainting.h"

#include <QCoreApplication>
#include "form/PrizeTable.h"

namespace ld {

QString prizeGridHeaderText(int column)
{
    switch (column) {
    case 0:
        return QCoreApplication::translate("ld::PrizeGridPainting", " 抽奖路数 ");
    case 1:
        return QCoreApplication::translate("ld::PrizeGridPainting", " 中奖总数 ");
    case 2:
        return QCoreApplication::translate("ld::PrizeGridPainting", " 放奖起始数 ");
    case 3:
        return QCoreApplication::translate("ld::PrizeGridPainting", "最小放奖间隔");
    default:
        return {};
    }
}

QString prizeGridLaneLabel(int lane)
{
    // Each missing digit is made up with two spaces: lane 7 gives four after the number, 42 gives
    // two, 100 none.
    const QString number = QString::number(lane);
    const QString padding = number.size() == 1 ? QStringLiteral("    ")
        : number.size() == 2                   ? QStringLiteral("  ")
                                               : QString();
    return QStringLiteral("  No.") + number + padding;
}

CellPainting paintPrizeCell(const PrizeTable &table, int column, int row, const QRect &cell)
{
    CellPainting p;
    const QRect outer = cell.adjusted(-1, -1, 1, 1);
    if (row == 0) {
        p.frame = outer;
        p.background = CellColour::InactiveCaption;
        p.text = prizeGridHeaderText(column);
        p.textOrigin = cell.topLeft();
        return p;
    }
    if (column == 0) {
        p.frame = outer;
        // Starts at the cell's own left edge but runs 10 pixels wider, so it reaches into the
        // first data column.
        p.secondFrame = QRect(cell.left(), cell.top() - 1, cell.width() + 10, cell.height() + 2);
        p.background = CellColour::Silver;
        p.text = prizeGridLaneLabel(row);
        p.textOrigin = cell.topLeft();
        return p;
    }
    // Rows beyond the arrays' room and columns beyond the three arrays hold no data.
    if (column > 3 || row < 0 || row >= PrizeTable::Entries)
        return p;
    const qint32 value = table.column(column)[row];
    p.text = QString::number(value);
    p.textOrigin = cell.topLeft() + QPoint(1, 1);
    // A zero keeps the default colours and no frame, so only lanes with a value set stand out.
    if (value != 0) {
        p.frame = outer;
        p.background = CellColour::Green;
        p.textColour = CellColour::Yellow;
    }
    return p;
}

} // namespace ld
