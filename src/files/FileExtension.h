#pragma once
#include <QString>

namespace ld {

// The path with its extension replaced by `extension` (".ini"), or with it
// appended when the file name has none. Dots in folder names do not count.
QString replaceExtension(const QString &path, const QString &extension);

} // namespace ld
