#pragma once
// A machine's downloads over a range of whole days, as the statistics window
// lists and exports them: the filter of the days chosen, a ledger download in
// the form the history shows, and the range as one CSV file.
#include <optional>
#include <QByteArray>
#include <QDate>
#include <QList>

#include "ledger/LedgerRecords.h"

namespace ld {

// The machine's downloads from the start of `first` to the end of `last`, in
// local time; a day not given leaves that side open.
LedgerFilter dayRangeFilter(const QString &machine, std::optional<QDate> first, std::optional<QDate> last);

// A download read back from the ledger as a snapshot: its time, port, model
// and rows (whether it was complete stays with the ledger's record).
StatisticsSnapshot snapshotOf(const LedgerDownload &download);

// The statistics CSV's columns, one row per lane per download, each with its
// time as the ledger keeps it (the offset it was taken at) and marked complete
// or not as it was recorded.
QByteArray downloadsCsvFile(const QList<LedgerDownload> &downloads);

} // namespace ld
