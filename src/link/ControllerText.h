#pragma once
// The controller writes its statistics as 8-bit text in the Chinese Windows
// code page. On Windows the system's ANSI code page reads it; elsewhere there
// is none, so GB18030 (a superset of that code page) reads it where this Qt
// has it, and Latin-1 otherwise, which keeps every byte visible.
#include <QByteArray>
#include <QString>

namespace ld {

QString controllerText(const QByteArray &bytes);
// The name of the encoding controllerText uses here.
QString controllerTextEncoding();

} // namespace ld
