#pragma once
#include <QRect>
class MainForm;

enum class MouseButton {
    Left,
    Right,
    Middle
};

void StringGrid1Click(MainForm &form);
// column/row -1 when the point lies in no cell; cellRect in the grid's client coordinates.
void StringGrid1MouseUp(MainForm &form, MouseButton button, int column, int row, const QRect &cellRect);
void HYEditKeyUp(MainForm &form);
void HYEditMouseLeave(MainForm &form);
