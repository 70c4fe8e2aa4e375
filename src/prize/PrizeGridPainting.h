#pragma once
// How each cell of the prize grid is painted: the grid keeps no text of its
// own, every cell is drawn from the prize arrays whenever it repaints.
#include <optional>
#include <QPoint>
#include <QRect>
#include <QString>

namespace ld {

struct PrizeTable;

enum class CellColour {
    GridDefault,     // the grid's own colour for the cell
    InactiveCaption, // header row
    Silver,          // lane column
    Green,           // a non-zero value
    Yellow,          // the text of a non-zero value
};

struct CellPainting {
    // Drawn over the grid's own painting of the cell, filled with `background`
    // and outlined with the current pen; none for a zero value.
    std::optional<QRect> frame;
    std::optional<QRect> secondFrame; // the lane column's widened rectangle
    CellColour background = CellColour::GridDefault;
    QString text;
    QPoint textOrigin; // top-left of the text; drawn opaque on `background`
    CellColour textColour = CellColour::GridDefault;
};

// cell in the grid's client coordinates.
CellPainting paintPrizeCell(const PrizeTable &table, int column, int row, const QRect &cell);

QString prizeGridHeaderText(int column);
QString prizeGridLaneLabel(int lane);

} // namespace ld
