/*
 * Selects the per-lane array behind a grid column; a number other than 1 or 2 gives
 * releaseInterval.
 */
#include "form/PrizeTable.h"

namespace ld {

PrizeTable::Array &PrizeTable::column(int c)
{
    return c == 1 ? winTotal : c == 2 ? releaseStart : releaseInterval;
}

const PrizeTable::Array &PrizeTable::column(int c) const
{
    return c == 1 ? winTotal : c == 2 ? releaseStart : releaseInterval;
}

} // namespace ld
