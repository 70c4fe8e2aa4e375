#pragma once
// The prize grid: painted from the prize arrays on every repaint, keeps no text
// of its own. Reports mouse releases with the cell under the pointer.
#include <QAbstractScrollArea>
#include <QRect>
#include "prize/PrizeGridEditing.h"

namespace ld {

class MainForm;

class PrizeGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PrizeGridView(MainForm &form, QWidget *parent = nullptr);
    // Re-read the shape and repaint.
    void refresh();

    // In the grid's client (viewport) coordinates, as scrolled now; empty when
    // the cell is scrolled out of sight or does not exist.
    QRect cellRect(int column, int row) const;
    // The cell under a point of the client area; {-1, -1} on a grid line or
    // outside every cell.
    QPoint cellAt(QPoint point) const;
    int topRow() const; // first lane row shown under the header
    // Scrolls the lane row into sight, as the keyboard's cursor moves.
    void scrollToRow(int row);

signals:
    // column/row -1 when the point lies in no cell; cellRect in the grid's client coordinates
    void cellMouseReleased(MouseButton button, int column, int row, QRect cellRect);
    void clicked();
    // The keyboard: what each key asks of the table; the core decides.
    void cursorMoveRequested(int columns, int rows); // arrows, Page Up/Down
    void editRequested(const QString &typed);        // Enter (typed empty) or a digit
    void clearCellRequested();                       // Delete, Backspace
    void pasteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int columnLeft(int column) const;
    int rowTop(int row) const; // -1 when scrolled out of sight
    int rowHeight(int row) const;
    void updateScrollRange();

    MainForm &m_form;
};

} // namespace ld
