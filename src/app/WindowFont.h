#pragma once
// The main window's font. On Windows the one the layout was drawn for, Tahoma
// 8 pt, with the system's own fallback for the Chinese texts; elsewhere there
// is no Tahoma to count on, so a face that has the Chinese texts, at the pixel
// size the layout fits.
#include <QFont>

namespace ld {

QFont hostWindowFont();

} // namespace ld
