/*
 * Collects the bytes of one download and decides, from their content and the times handed in, when
 * it has ended. start resets the state, receive appends and tests, tick tests time alone, and
 * snapshot parses whatever has been kept. An end is only returned, not stored: the download stays
 * open until close is called.
 */
#include "link/StatisticsDownload.h"

#include <algorithm>

#include "link/ControllerText.h"

namespace ld {

void StatisticsDownload::start(qint64 nowMs, const QString &port, std::optional<Model> model, int laneCount)
{
    m_open = true;
    m_startMs = nowMs;
    // Negative means no byte has come yet, so until the first one only the time limit can end the
    // download.
    m_lastByteMs = -1;
    m_port = port;
    m_model = model;
    m_laneCount = laneCount;
    m_bytes.clear();
}

std::optional<DownloadEnd> StatisticsDownload::receive(const QByteArray &bytes, qint64 nowMs)
{
    if (!m_open || bytes.isEmpty())
        return std::nullopt;
    m_lastByteMs = nowMs;
    const qsizetype room = MaxBytes - m_bytes.size();
    m_bytes += bytes.left(room);
    if (bytes.size() >= room)
        return DownloadEnd::SizeLimit;
    StatisticsSnapshot bounds;
    bounds.model = m_model;
    if (completeRowCount(controllerText(m_bytes)) >= bounds.laneLimit())
        return DownloadEnd::AllLanes;
    // The last byte is as new as nowMs here, so of the tests in tick only the time limit can hold.
    return tick(nowMs);
}

bool StatisticsDownload::expectedLanesIn() const
{
    if (m_laneCount <= 0 || !(m_bytes.endsWith('\n') || m_bytes.endsWith('\r')))
        return false;
    const StatisticsSnapshot s = readStatistics(controllerText(m_bytes), m_laneCount, m_model);
    // With 4 lanes expected and rows 1 to 4 and 6 in, lane 5 is missing but lies above the count
    // and does not hold the end back.
    return std::none_of(s.missingLanes.begin(), s.missingLanes.end(), [this](int lane) { return lane <= m_laneCount; });
}

std::optional<DownloadEnd> StatisticsDownload::tick(qint64 nowMs) const
{
    if (!m_open)
        return std::nullopt;
    if (nowMs - m_startMs >= TimeLimitMs)
        return DownloadEnd::TimeLimit;
    if (m_lastByteMs < 0)
        return std::nullopt;
    const qint64 quiet = nowMs - m_lastByteMs;
    if (quiet >= QuietGapMs)
        return DownloadEnd::QuietGap;
    if (quiet >= SettleMs && expectedLanesIn())
        return DownloadEnd::AllLanes;
    return std::nullopt;
}

StatisticsSnapshot StatisticsDownload::snapshot(DownloadEnd end, const QDateTime &time) const
{
    StatisticsSnapshot s = readStatistics(controllerText(m_bytes), m_laneCount, m_model);
    s.time = time;
    s.port = m_port;
    s.end = end;
    return s;
}

} // namespace ld
