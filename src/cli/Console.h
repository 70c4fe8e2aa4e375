#pragma once
// Standard output carries results only; progress, notes and errors go to
// standard error. Both are written as UTF-8, whatever the platform.
#include <QByteArray>
#include <QString>

namespace ld {

namespace Console {

void prepare(); // once, before anything is written
void out(const QString &text);
void outBytes(const QByteArray &bytes);
void err(const QString &text);
// Whether standard error is a terminal that understands cursor movement.
bool errIsTerminal();

} // namespace Console

} // namespace ld
