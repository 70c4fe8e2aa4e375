#pragma once
// One machine's counters over time, for the chart over time: at each download,
// one lane's wins and prizes released, or their totals over all lanes. These
// are the counters an audit of payouts follows; the intervals and set wins
// are settings and stay in the table.
#include <QDateTime>
#include <QList>

#include "ledger/LedgerRecords.h"

namespace ld {

struct TimelinePoint {
    QDateTime time;
    qint64 wins = 0;
    qint64 released = 0;
    bool complete = true; // false: the download was incomplete, a total lacks lanes

    bool operator==(const TimelinePoint &) const = default;
};

// Lane 0: the totals over every lane of each download. A download that does
// not hold the lane gives no point.
constexpr int TimelineTotals = 0;
QList<TimelinePoint> downloadTimeline(const QList<LedgerDownload> &downloads, int lane);
// The lanes any of the downloads holds, ascending.
QList<int> timelineLanes(const QList<LedgerDownload> &downloads);

} // namespace ld
