/*
 * Changes the prize table by way of an undo history and turns the keyboard cursor, Delete and
 * pasted text into such changes. Clearing and pasting check the cursor, the lanes shown and the
 * lock on column 1, then hand their cells to changePrizeCells, which records the differences and
 * writes them. Undo and redo replay recorded steps without adding new ones. The cursor is the
 * editColumn and editRow of the grid editor's state, so these functions and the editor work on the
 * same cell.
 */
#include "prize/PrizeTableEdits.h"

#include <QCoreApplication>

#include <algorithm>
#include <QRegularExpression>

#include "form/MainForm.h"
#include "form/SharedTexts.h"
#include "form/StrictInt.h"
#include "prize/PrizeGridPainting.h"

namespace ld {

namespace {

// The grid's header texts name the columns in messages.
QString columnName(int column)
{
    return prizeGridHeaderText(column).trimmed();
}

// Row 0 is the header, so a rowCount of 31 means lanes 1 to 30.
int lanesShown(const MainForm &form)
{
    return std::min(form.prizeGrid.rowCount - 1, PrizeTable::Entries - 1);
}

void applyStep(MainForm &form, const QList<PrizeCellChange> &step, bool forward)
{
    for (const PrizeCellChange &c : step)
        form.prize.column(c.column)[c.row] = forward ? c.after : c.before;
}

void refuse(MainForm &form, const QString &text)
{
    form.fx.showMessage({text, SharedTexts::informationCaption(), MessageIcon::Information, false});
}

} // namespace

void changePrizeCells(MainForm &form, const QList<PrizeCellValue> &cells)
{
    QList<PrizeCellChange> step;
    for (const PrizeCellValue &cell : cells) {
        const qint32 before = form.prize.column(cell.column)[cell.row];
        if (before != cell.value)
            step << PrizeCellChange{cell.column, cell.row, before, cell.value};
    }
    if (step.isEmpty())
        return;
    // Steps below done are in force, those from done on have been undone. With 5 steps and done at
    // 2, a new change drops the last three and leaves 3 steps with done at 3.
    PrizeEditHistory &history = form.prizeHistory;
    history.steps.resize(history.done); // a new change ends what could be redone
    history.steps << step;
    history.done = history.steps.size();
    applyStep(form, step, true);
}

void undoPrizeEdit(MainForm &form)
{
    PrizeEditHistory &history = form.prizeHistory;
    if (history.done == 0)
        return;
    // The last step in force sits at done - 1, so undo lowers the counter before reading, while
    // redo reads at done and raises it afterwards.
    --history.done;
    applyStep(form, history.steps.at(history.done), false);
    ++form.prizeGrid.repaints;
}

void redoPrizeEdit(MainForm &form)
{
    PrizeEditHistory &history = form.prizeHistory;
    if (history.done >= history.steps.size())
        return;
    applyStep(form, history.steps.at(history.done), true);
    ++history.done;
    ++form.prizeGrid.repaints;
}

void moveGridCursor(MainForm &form, int columns, int rows)
{
    GridEditorState &editor = form.gridEditor;
    const int lanes = lanesShown(form);
    if (lanes < 1)
        return;
    // No cell chosen yet: the first data cell.
    if (editor.editColumn < 1 || editor.editRow < 1) {
        editor.editColumn = 1;
        editor.editRow = 1;
        return;
    }
    // A cursor left below the grid by a smaller lane count comes back here too: from row 80 with
    // 50 lanes, one step up lands on 50.
    editor.editColumn = std::clamp(editor.editColumn + columns, 1, 3);
    editor.editRow = std::clamp(editor.editRow + rows, 1, lanes);
}

void clearCellAtCursor(MainForm &form)
{
    const GridEditorState &editor = form.gridEditor;
    if (!form.prizeBox.enabled || editor.editColumn < 1 || editor.editColumn > 3 || editor.editRow < 1
        || editor.editRow > lanesShown(form))
        return;
    if (editor.editColumn == 1 && form.winTotalLocked)
        return;
    // A cell that is already 0 adds no step to the history.
    changePrizeCells(form, {{editor.editColumn, editor.editRow, 0}});
    ++form.prizeGrid.repaints;
}

PastedBlock parsePastedBlock(const QString &text, qint32 highest)
{
    PastedBlock block;
    // The pair has to come first in the pattern, otherwise a CR LF would count as two breaks and
    // put an empty row between lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A spreadsheet ends its last row with a line break too.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    for (qsizetype r = 0; r < lines.size(); ++r) {
        QList<qint32> row;
        const QStringList cells = lines.at(r).split(u'\t');
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString cell = cells.at(c).trimmed();
            const std::optional<qint32> value = cell.isEmpty() ? 0 : parseStrictInt(cell);
            if (!value || *value < 0 || *value > highest) {
                block.error
                    = QCoreApplication::translate("ld::PrizeTableEdits",
                                                  "粘贴的数据第%1行第%2格 '%3' 不是 0 到 %4 之间的整数，未粘贴。")
                          .arg(r + 1)
                          .arg(c + 1)
                          .arg(cell)
                          .arg(highest);
                // Rows already parsed are dropped, so an error never comes with part of a block.
                block.rows.clear();
                return block;
            }
            row << *value;
        }
        block.rows << row;
    }
    return block;
}

void pastePrizeBlock(MainForm &form, const QString &text)
{
    if (!form.prizeBox.enabled)
        return;
    // A move by nothing puts an unset cursor on the first data cell.
    if (form.gridEditor.editColumn < 1 || form.gridEditor.editRow < 1)
        moveGridCursor(form, 0, 0);
    const int column = form.gridEditor.editColumn;
    const int row = form.gridEditor.editRow;
    // An unreadable reset total throws here, before the table is touched; a negative one admits
    // only zeros.
    const qint32 highest = std::max(strictInt(form.resetTotalList.text, form.resetTotalList.label), 0);
    const PastedBlock block = parsePastedBlock(text, highest);
    if (!block.error.isEmpty()) {
        refuse(form, block.error);
        return;
    }
    // Rows may differ in length, so the longest decides whether the block fits. From column 2, a
    // width of 2 ends at column 3 and fits, a width of 3 does not.
    qsizetype width = 0;
    for (const QList<qint32> &cells : block.rows)
        width = std::max(width, cells.size());
    const int lanes = lanesShown(form);
    if (column + width - 1 > 3 || row + block.rows.size() - 1 > lanes) {
        refuse(form,
               QCoreApplication::translate(
                   "ld::PrizeTableEdits",
                   "粘贴的数据有 %1 行 %2 列，从第 %3 路“%4”起放不下（表格到第 %5 路“%6”），未粘贴。")
                   .arg(block.rows.size())
                   .arg(width)
                   .arg(row)
                   .arg(columnName(column), QString::number(lanes), columnName(3)));
        return;
    }
    // The block only extends to the right, so it touches column 1 only when it starts there.
    if (column == 1 && form.winTotalLocked) {
        refuse(form,
               QCoreApplication::translate("ld::PrizeTableEdits", "“%1”一列现不能修改，未粘贴。").arg(columnName(1)));
        return;
    }
    // Cells past the end of a shorter row keep their values. Everything goes into one call, so a
    // single undo takes back the whole block.
    QList<PrizeCellValue> cells;
    for (qsizetype r = 0; r < block.rows.size(); ++r)
        for (qsizetype c = 0; c < block.rows.at(r).size(); ++c)
            cells << PrizeCellValue{int(column + c), int(row + r), block.rows.at(r).at(c)};
    changePrizeCells(form, cells);
    ++form.prizeGrid.repaints;
}

} // namespace ld
