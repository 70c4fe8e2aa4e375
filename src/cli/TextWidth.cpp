/*
 * Lays out text by terminal columns instead of string length. Text is walked by code point and the
 * columns are added up, and both padding and wrapping measure with that one sum. Wrapping first
 * cuts the text into units that stay whole, then fills each line as far as it goes.
 */
#include "cli/TextWidth.h"

#include <QStringList>

namespace ld {

namespace {

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool closesSomething(const QString &unit)
{
    return unit.size() == 1 && QStringLiteral("，。、；：！？）》」』”’").contains(unit.front());
}

// A word of narrow characters, or one wide character, and whether a space came before it.
struct Unit {
    QString text;
    bool spaceBefore = false;
};

// A run of spaces becomes one flag on the unit after it, so repeated spaces shrink to one and
// trailing ones are dropped.
QList<Unit> unitsOf(const QString &text)
{
    QList<Unit> units;
    bool space = false;
    bool inWord = false;
    for (const char32_t c : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (c == U' ') {
            space = true;
            inWord = false;
        } else if (isWide(c)) {
            units.append({ch, space});
            space = false;
            inWord = false;
        } else if (inWord) {
            units.last().text += ch;
        } else {
            units.append({ch, space});
            space = false;
            inWord = true;
        }
    }
    return units;
}

} // namespace

int textWidth(const QString &text)
{
    int width = 0;
    // toUcs4 joins surrogate pairs, so a character above 0xFFFF is measured once and isWide can
    // match it.
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

QString padded(const QString &text, int width, bool alignRight)
{
    // Text already wider than width gets no fill and is not cut.
    const QString fill(qMax(0, width - textWidth(text)), u' ');
    return alignRight ? fill + text : text + fill;
}

QString wrapped(const QString &text, int width)
{
    QString out, line;
    int lineWidth = 0;
    QString movable; // the line's last Chinese character, when nothing separates it from the one before
    for (const Unit &unit : unitsOf(text)) {
        const int gap = unit.spaceBefore && !line.isEmpty() ? 1 : 0;
        const int unitWidth = textWidth(unit.text);
        // An empty line takes any unit, so one wider than width is not split. With width 4, "中文，"
        // needs 6: the mark may not start a line, so 文 moves down with it, giving "中" and "文，".
        if (!line.isEmpty() && lineWidth + gap + unitWidth > width) {
            if (!closesSomething(unit.text)) {
                out += line + u'\n';
                line.clear();
                lineWidth = 0;
            } else if (!movable.isEmpty() && line.size() > movable.size()) {
                // A closing mark does not start a line: the character before it goes along.
                line.chop(movable.size());
                out += line + u'\n';
                line = movable;
                lineWidth = textWidth(movable);
            }
        }
        if (!line.isEmpty() && unit.spaceBefore) {
            line += u' ';
            ++lineWidth;
        }
        line += unit.text;
        lineWidth += unitWidth;
        movable = textWidth(unit.text) == 2 && !unit.spaceBefore && !closesSomething(unit.text) ? unit.text : QString();
    }
    return out + line;
}

} // namespace ld
