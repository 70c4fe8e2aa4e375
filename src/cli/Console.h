#pragma once
// Standard output carries results only; progress, notes and errors go to
// standard error. Both are written as UTF-8, whatever the platform.
#include <QByteArray>
#include <QString>

namespace ld {

namespace Console {

void prepare(); // once, before anything is written
// A write to standard output that fails (a full disk, /dev/full) is kept:
// the results are then lost, and finishOut() says why.
void out(const QString &text);
void outBytes(const QByteArray &bytes);
void err(const QString &text);
// Flushes standard output; empty when everything written reached it, else
// the system's reason for the first failure.
QString finishOut();
// Whether standard error is a terminal that understands cursor movement.
bool errIsTerminal();

} // namespace Console

} // namespace ld
