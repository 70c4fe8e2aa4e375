#pragma once
// The two counters both statistics charts draw, in the same colours and under
// the table's column titles, so that a reader meets them alike everywhere.
#include <QColor>
#include <QString>

#include "link/StatisticsHistory.h"

namespace ld::chart_series {

inline const QColor WinsColour(52, 101, 164);
inline const QColor ReleasedColour(230, 145, 56);

inline QString winsName()
{
    return StatisticsHistory::tableColumns().at(1);
}

inline QString releasedName()
{
    return StatisticsHistory::tableColumns().at(4);
}

} // namespace ld::chart_series
