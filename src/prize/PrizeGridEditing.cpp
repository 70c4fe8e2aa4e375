#include "prize/PrizeGridEditing.h"

#include <algorithm>

#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace {

const QString EditorLabel = QStringLiteral("中奖概率表格编辑框");

qint32 penValue(const MainForm &form)
{
    return strictInt(form.HYEdit.text, EditorLabel);
}

bool hasArrayEntry(int column, int row)
{
    return column >= 1 && column <= 3 && row >= 1 && row < PrizeTable::Entries;
}

bool isDataCell(const MainForm &form, int column, int row)
{
    return hasArrayEntry(column, row) && row < form.StringGrid1.rowCount;
}

} // namespace

void StringGrid1Click(MainForm &form)
{
    ++form.StringGrid1.repaints;
}

void StringGrid1MouseUp(MainForm &form, MouseButton button, int column, int row, const QRect &cellRect)
{
    // A disabled table box shows the table but takes no edits.
    if (!form.GroupBox6.enabled)
        return;
    if (button != MouseButton::Left || !isDataCell(form, column, row))
        return;
    if (column == 1 && form.WinTotalLocked)
        return;

    qint32 &entry = form.prize.column(column)[row];
    // Convert before anything moves, so that an unreadable pen value leaves the
    // cell, EditCell and the editor as they were.
    const qint32 toggled = entry != 0 ? 0 : penValue(form);

    form.HYEdit.editColumn = column;
    form.HYEdit.editRow = row;

    GridEditorState &editor = form.HYEdit;
    const int oldWidth = editor.geometry.width();
    editor.geometry = QRect(oldWidth / 2 + cellRect.left() - 33, form.StringGrid1.geometry.top() + cellRect.top() + 1,
                            cellRect.width() + 1, cellRect.height() + 1);

    entry = toggled;

    editor.visible = true;
    ++editor.focusRequests;
    ++form.StringGrid1.repaints;
}

void HYEditKeyUp(MainForm &form)
{
    if (!form.GroupBox6.enabled || !form.HYEdit.visible)
        return;
    if (form.HYEdit.text.isEmpty())
        form.HYEdit.text = QStringLiteral("0");
    const qint32 value = penValue(form);
    // A negative reset total (only possible from a loaded file) admits nothing
    // above 0, so the pen value never turns negative.
    const qint32 total = std::max(strictInt(form.ComboBox12.text, form.ComboBox12.label), 0);
    if (value > total)
        form.HYEdit.text = QString::number(total);
}

void HYEditMouseLeave(MainForm &form)
{
    if (!form.GroupBox6.enabled || !form.HYEdit.visible)
        return;
    const qint32 value = penValue(form);
    // The lane count may have dropped since the editor opened; lanes beyond it
    // keep their numbers, so the commit still lands.
    if (hasArrayEntry(form.HYEdit.editColumn, form.HYEdit.editRow))
        form.prize.column(form.HYEdit.editColumn)[form.HYEdit.editRow] = value;
    form.HYEdit.visible = false;
    ++form.StringGrid1.repaints;
}
