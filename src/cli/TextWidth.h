#pragma once
// Columns a text takes on a terminal: a Chinese character takes two. Help
// paragraphs and the upload summary are laid out by it, so that the Chinese
// ones line up as the English ones do.
#include <QString>

namespace ld {

int textWidth(const QString &text);
// The text with spaces after it (or before it, alignRight) up to width columns.
QString padded(const QString &text, int width, bool alignRight = false);
// Lines of at most width columns, broken at spaces or between Chinese characters
// (never before a closing mark such as "，" or "）").
QString wrapped(const QString &text, int width = 78);

} // namespace ld
