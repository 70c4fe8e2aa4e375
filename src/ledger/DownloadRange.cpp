#include "ledger/DownloadRange.h"

#include "ledger/Ledger.h"
#include "link/StatisticsCsv.h"

namespace ld {

LedgerFilter dayRangeFilter(const QString &machine, std::optional<QDate> first, std::optional<QDate> last)
{
    LedgerFilter filter;
    filter.machine = machine;
    if (first)
        filter.since = first->startOfDay();
    // The bound is inclusive and the ledger counts in milliseconds: the last
    // one of the day, so that the next day's midnight stays out.
    if (last)
        filter.until = last->addDays(1).startOfDay().addMSecs(-1);
    return filter;
}

StatisticsSnapshot snapshotOf(const LedgerDownload &download)
{
    StatisticsSnapshot s;
    s.time = download.time;
    s.port = download.port;
    s.laneCount = download.laneCount;
    s.rows = download.rows;
    for (int i = 0; i < ModelCount; ++i) {
        if (modelTable()[i].name == download.model)
            s.model = modelTable()[i].model;
    }
    return s;
}

QByteArray downloadsCsvFile(const QList<LedgerDownload> &downloads)
{
    QString text = statisticsCsvHeader();
    for (const LedgerDownload &d : downloads)
        text += statisticsCsvRows(takenAtText(d.time), d.port, d.rows, d.complete);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace ld
