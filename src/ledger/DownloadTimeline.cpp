/*
 * Reduces downloads to chart points, at most one per download and in the order given, and lists
 * the lanes they hold.
 */
#include "ledger/DownloadTimeline.h"

#include <algorithm>
#include <set>

namespace ld {

namespace {

// Indexes into StatisticsRow::values, whose entry 0 is the lane number.
constexpr size_t Wins = 1;
constexpr size_t Released = 4;

} // namespace

QList<TimelinePoint> downloadTimeline(const QList<LedgerDownload> &downloads, int lane)
{
    QList<TimelinePoint> points;
    for (const LedgerDownload &d : downloads) {
        TimelinePoint point;
        point.time = d.time;
        point.complete = d.complete;
        // For the totals, a download without rows gives no point instead of a point at zero.
        bool found = lane == TimelineTotals && !d.rows.isEmpty();
        for (const StatisticsRow &row : d.rows) {
            if (lane != TimelineTotals && row.lane() != lane)
                continue;
            point.wins += row.values[Wins];
            point.released += row.values[Released];
            found = true;
            if (lane != TimelineTotals)
                break;
        }
        if (found)
            points << point;
    }
    return points;
}

QList<int> timelineLanes(const QList<LedgerDownload> &downloads)
{
    // The set drops repeated lanes and keeps the rest in ascending order.
    std::set<int> lanes;
    for (const LedgerDownload &d : downloads)
        for (const StatisticsRow &row : d.rows)
            lanes.insert(row.lane());
    return QList<int>(lanes.begin(), lanes.end());
}

} // namespace ld
