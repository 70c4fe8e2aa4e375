#pragma once
#include <QRect>

namespace ld {

class MainForm;

enum class MouseButton {
    Left,
    Right,
    Middle
};

void repaintPrizeGrid(MainForm &form);
// column/row -1 when the point lies in no cell; cellRect in the grid's client coordinates.
void editPrizeCell(MainForm &form, MouseButton button, int column, int row, const QRect &cellRect);
void limitPenValue(MainForm &form);
void commitGridEditor(MainForm &form);

} // namespace ld
