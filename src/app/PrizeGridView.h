#pragma once
// The prize grid: painted from the prize arrays on every repaint, keeps no text
// of its own. Reports mouse releases with the cell under the pointer.
#include <QAbstractScrollArea>
#include <QRect>
#include "prize/PrizeGridEditing.h"

class MainForm;

class PrizeGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PrizeGridView(MainForm &form, QWidget *parent = nullptr);
    // Re-read the shape and repaint.
    void refresh();

signals:
    // column/row -1 when the point lies in no cell; cellRect in the grid's client coordinates
    void cellMouseReleased(MouseButton button, int column, int row, QRect cellRect);
    void clicked();

private:
    MainForm &m_form;
};
