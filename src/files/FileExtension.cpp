/*
 * Swaps or appends a file extension by string search alone.
 */
#include "files/FileExtension.h"

namespace ld {

QString replaceExtension(const QString &path, const QString &extension)
{
    const qsizetype nameStart = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // With ".ini", "a.b/c" gives "a.b/c.ini".
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

} // namespace ld
