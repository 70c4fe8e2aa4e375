#pragma once
#include <QRect>
#include <QString>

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
// The keyboard's way into the editor (Enter, or a digit typed, which becomes
// its text): over EditCell, without the mouse's toggle.
void openGridEditor(MainForm &form, const QRect &cellRect, const QString &typed);
void limitPenValue(MainForm &form);
void commitGridEditor(MainForm &form);

} // namespace ld
