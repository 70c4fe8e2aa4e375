#pragma once
// The operator's changes of the prize table beyond the mouse gesture: every
// change is one step of an undo history over the cells (Ctrl+Z, and redo),
// the keyboard's cursor and Delete, and a block pasted from a spreadsheet.
#include <QList>
#include <QString>

#include "form/PrizeEditHistory.h"

namespace ld {

class MainForm;

// Sets the cells (column 1..3, lane row) to their values as one step of the
// history; cells that keep their value are left out, and a step that changes
// nothing is none. The caller asks for the repaint.
struct PrizeCellValue {
    int column;
    int row;
    qint32 value;
};
void changePrizeCells(MainForm &form, const QList<PrizeCellValue> &cells);
void undoPrizeEdit(MainForm &form);
void redoPrizeEdit(MainForm &form);

// The keyboard's cell is EditCell, the one the editor opens over; moving it
// keeps it on a data cell of the lanes shown.
void moveGridCursor(MainForm &form, int columns, int rows);
void clearCellAtCursor(MainForm &form); // Delete: the cell becomes 0

// A block as a spreadsheet copies it: rows ended by line breaks, cells
// separated by tabs; an empty cell is 0. Every value a whole number from 0 to
// the highest the grid's editor admits (the reset total), or error names the
// first that is not.
struct PastedBlock {
    QList<QList<qint32>> rows;
    QString error;
};
PastedBlock parsePastedBlock(const QString &text, qint32 highest);
// Fills the cells from EditCell on, all or none: a block that does not fit
// the lanes shown, touches a locked column or holds a value that is not a
// whole number in range is refused with a message, and the table is left as it was.
void pastePrizeBlock(MainForm &form, const QString &text);

} // namespace ld
