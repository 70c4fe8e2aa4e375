#pragma once
// The state of every named control and of lanes 1..100, read straight from the
// form: equal snapshots mean nothing the documents carry has changed.
#include <QStringList>

#include "form/MainForm.h"

namespace ld {

inline QStringList snapshot(const MainForm &form)
{
    QStringList state;
    for (auto it = form.comboBoxes().begin(); it != form.comboBoxes().end(); ++it)
        state << QStringLiteral("%1 #%2 '%3'").arg(it.key()).arg(it.value()->itemIndex).arg(it.value()->text);
    for (auto it = form.edits().begin(); it != form.edits().end(); ++it)
        state << QStringLiteral("%1 '%2'").arg(it.key(), it.value()->text);
    for (auto it = form.checkBoxes().begin(); it != form.checkBoxes().end(); ++it)
        state << QStringLiteral("%1 %2").arg(it.key()).arg(it.value()->checked);
    for (int lane = 1; lane <= 100; ++lane)
        state << QStringLiteral("lane %1: %2 %3 %4")
                     .arg(lane)
                     .arg(form.prize.winTotal[lane])
                     .arg(form.prize.releaseStart[lane])
                     .arg(form.prize.releaseInterval[lane]);
    state.sort();
    return state;
}

} // namespace ld
