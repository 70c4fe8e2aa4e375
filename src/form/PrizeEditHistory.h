#pragma once
#include <QList>
#include <QtGlobal>

namespace ld {

// One cell of the prize grid (column 1..3, lane row) changed by an operator's action.
struct PrizeCellChange {
    int column;
    int row;
    qint32 before;
    qint32 after;
};

// The operator's changes of the prize table, newest last, for undo and redo:
// each step holds the cells one action changed. A settings file loaded over
// the table ends the history.
struct PrizeEditHistory {
    QList<QList<PrizeCellChange>> steps;
    qsizetype done = 0; // steps before this are applied; those from it on can be redone
    void clear()
    {
        steps.clear();
        done = 0;
    }
};

} // namespace ld
