#pragma once
// Downloads and uploads as a test writes them into a ledger.
#include <QTimeZone>

#include "ledger/LedgerRecords.h"

namespace ld::test {

// A download of lanes 1..lanes, each lane's numbers made from its number and
// the seed, at a time with the offset given.
inline StatisticsSnapshot downloadAt(const QDateTime &time, int lanes, qint64 seed = 0)
{
    StatisticsSnapshot s;
    s.time = time;
    s.port = QStringLiteral("ttyUSB0");
    s.model = Model::LD100;
    s.laneCount = lanes;
    for (int lane = 1; lane <= lanes; ++lane) {
        StatisticsRow row;
        row.values = {lane, seed + lane * 10, 3, 7, seed + lane, 2};
        s.rows << row;
    }
    return s;
}

inline QDateTime shanghai(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toOffsetFromUtc(8 * 3600);
}

} // namespace ld::test
