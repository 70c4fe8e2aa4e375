/*
 * Both functions query a widget's accessible interface and walk its table interface into plain
 * string lists. A widget that offers no such interface gives an empty list, the same result as an
 * empty table, so a test should compare with expected content.
 */
#pragma once
// A table's cells as an accessibility tool reads them: through the
// accessibility tree's table interface, not the widget.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace ld {

inline QList<QStringList> accessibleCells(QWidget *table)
{
    QList<QStringList> rows;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    if (!iface || !iface->tableInterface())
        return rows;
    QAccessibleTableInterface *t = iface->tableInterface();
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c) {
            QAccessibleInterface *cell = t->cellAt(r, c);
            // A cell missing from the tree gets a marker instead of being skipped, so later cells
            // keep their column and the gap shows up in a comparison.
            row << (cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>"));
        }
        rows << row;
    }
    return rows;
}

inline QStringList accessibleColumnNames(QWidget *table)
{
    QStringList names;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    if (!iface || !iface->tableInterface())
        return names;
    for (int c = 0; c < iface->tableInterface()->columnCount(); ++c)
        names << iface->tableInterface()->columnDescription(c);
    return names;
}

} // namespace ld
