#pragma once
// A chart as a PNG file's bytes, at its present size, under a line that says
// what it shows (also kept as the picture's description), so that a picture
// sent on its own can be read.
#include <QByteArray>
#include <QString>

class QWidget;

namespace ld {

QByteArray captionedPng(QWidget &chart, const QString &caption);

} // namespace ld
