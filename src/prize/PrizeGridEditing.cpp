#include "prize/PrizeGridEditing.h"

#include <algorithm>
#include <QCoreApplication>

#include "form/MainForm.h"
#include "form/StrictInt.h"
#include "prize/PrizeTableEdits.h"

namespace ld {

namespace {

// Names the field in a conversion error.
QString editorLabel()
{
    return QCoreApplication::translate("ld::PrizeGridEditing", "中奖概率表格编辑框");
}

qint32 penValue(const MainForm &form)
{
    return strictInt(form.gridEditor.text, editorLabel());
}

bool hasArrayEntry(int column, int row)
{
    return column >= 1 && column <= 3 && row >= 1 && row < PrizeTable::Entries;
}

bool isDataCell(const MainForm &form, int column, int row)
{
    return hasArrayEntry(column, row) && row < form.prizeGrid.rowCount;
}

void placeEditorOver(MainForm &form, const QRect &cellRect)
{
    GridEditorState &editor = form.gridEditor;
    const int oldWidth = editor.geometry.width();
    editor.geometry = QRect(oldWidth / 2 + cellRect.left() - 33, form.prizeGrid.geometry.top() + cellRect.top() + 1,
                            cellRect.width() + 1, cellRect.height() + 1);
}

} // namespace

void repaintPrizeGrid(MainForm &form)
{
    ++form.prizeGrid.repaints;
}

void editPrizeCell(MainForm &form, MouseButton button, int column, int row, const QRect &cellRect)
{
    // A disabled table box shows the table but takes no edits.
    if (!form.prizeBox.enabled)
        return;
    if (button != MouseButton::Left || !isDataCell(form, column, row))
        return;
    if (column == 1 && form.winTotalLocked)
        return;

    const qint32 entry = form.prize.column(column)[row];
    // Convert before anything moves, so that an unreadable pen value leaves the
    // cell, EditCell and the editor as they were.
    const qint32 toggled = entry != 0 ? 0 : penValue(form);

    form.gridEditor.editColumn = column;
    form.gridEditor.editRow = row;

    placeEditorOver(form, cellRect);
    changePrizeCells(form, {{column, row, toggled}});

    form.gridEditor.visible = true;
    ++form.gridEditor.focusRequests;
    ++form.prizeGrid.repaints;
}

void openGridEditor(MainForm &form, const QRect &cellRect, const QString &typed)
{
    const GridEditorState &editor = form.gridEditor;
    if (!form.prizeBox.enabled || !isDataCell(form, editor.editColumn, editor.editRow))
        return;
    if (editor.editColumn == 1 && form.winTotalLocked)
        return;
    placeEditorOver(form, cellRect);
    if (!typed.isEmpty())
        form.gridEditor.text = typed;
    form.gridEditor.visible = true;
    ++form.gridEditor.focusRequests;
}

void limitPenValue(MainForm &form)
{
    if (!form.prizeBox.enabled || !form.gridEditor.visible)
        return;
    if (form.gridEditor.text.isEmpty())
        form.gridEditor.text = QStringLiteral("0");
    const qint32 value = penValue(form);
    // A negative reset total (only possible from a loaded file) admits nothing
    // above 0, so the pen value never turns negative.
    const qint32 total = std::max(strictInt(form.resetTotalList.text, form.resetTotalList.label), 0);
    if (value > total)
        form.gridEditor.text = QString::number(total);
}

void commitGridEditor(MainForm &form)
{
    if (!form.prizeBox.enabled || !form.gridEditor.visible)
        return;
    const qint32 value = penValue(form);
    // The lane count may have dropped since the editor opened; lanes beyond it
    // keep their numbers, so the commit still lands.
    if (hasArrayEntry(form.gridEditor.editColumn, form.gridEditor.editRow))
        changePrizeCells(form, {{form.gridEditor.editColumn, form.gridEditor.editRow, value}});
    form.gridEditor.visible = false;
    ++form.prizeGrid.repaints;
}

} // namespace ld
