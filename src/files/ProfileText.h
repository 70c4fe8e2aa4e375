#pragma once
// The 8-bit encoding of the text in settings files. On Windows the profile
// functions read and write files in the system's ANSI code page (GBK on a
// Chinese system), and the files the existing tool left are in it; elsewhere
// there is no such code page, and UTF-8 keeps every text.
#include <QByteArray>
#include <QString>

namespace ld {

QString profileText(const QByteArray &bytes);
QByteArray profileBytes(const QString &text);

} // namespace ld
