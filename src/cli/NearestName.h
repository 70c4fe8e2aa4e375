#pragma once
// The known name a mistyped one was most likely meant to be: for unknown
// commands, options and the keys of a settings document.
#include <QString>
#include <QStringList>

namespace ld {

// The known name nearest to name (letter case aside): one that starts with
// it, or one a few edits away, the fewer the nearer. Empty when none is near
// enough to be a slip of the keyboard, or when two are equally near.
QString nearestName(const QString &name, const QStringList &known);

} // namespace ld
