#pragma once
// Statistics as CSV: a header row, then one row per lane per download, each
// starting with the download's time and port so that rows appended over many
// downloads (and many controllers) stay apart, and ending with whether that
// download was complete.
#include <QList>
#include <QString>

#include "link/StatisticsSnapshot.h"

namespace ld {

QString statisticsCsvHeader(); // with its line end
QString statisticsCsvRows(const StatisticsSnapshot &snapshot);
// The same for a download read back from where it was kept: its time as
// written there, its rows, and whether it was complete as recorded.
QString statisticsCsvRows(const QString &time, const QString &port, const QList<StatisticsRow> &rows, bool complete);
// Every download, under one header, as a file: UTF-8 with a byte-order mark, so
// that a spreadsheet on a Chinese Windows reads it as UTF-8.
QByteArray statisticsCsvFile(const QList<StatisticsSnapshot> &downloads);

} // namespace ld
