/*
 * Builds the font per platform: one family in points on Windows, a fallback list in pixels
 * elsewhere.
 */
#include "app/WindowFont.h"

#include <QStringList>

namespace ld {

QFont hostWindowFont()
{
    QFont font;
#ifdef Q_OS_WIN
    font.setFamily(QStringLiteral("Tahoma"));
    font.setPointSize(8);
#else
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
#endif
    return font;
}

} // namespace ld
