/*
 * Keeps a bounded list of downloads and turns the selected one into texts for a table, a history
 * list, a caption and a list of problems. Two parallel lists, the snapshots and the verdicts
 * recorded with them, share one index, and the shown and baseline positions are indices into the
 * same lists, so whatever adds or removes an entry must adjust them all together. Table cells
 * compare the shown download with the one reference() picks.
 */
#include "link/StatisticsHistory.h"

#include <QCoreApplication>

#include "link/MonitoringPanel.h"

namespace ld {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ld::StatisticsHistory", text);
}

// These are positions in StatisticsRow::values and must follow its order; tableCells reads the
// counts through them.
enum Value {
    Lane,
    Wins,
    Interval,
    SetWins,
    Released,
    ReleaseInterval
};

// Released of set wins; none where no wins were set.
QString share(qint64 released, qint64 setWins)
{
    // This also keeps the division from running on zero. Otherwise 1 released of 8 set gives
    // 12.5%.
    if (setWins <= 0)
        return QStringLiteral("—");
    return QStringLiteral("%1%").arg(100.0 * double(released) / double(setWins), 0, 'f', 1);
}

QString change(std::optional<qint64> delta)
{
    if (!delta)
        return QStringLiteral("—");
    // A negative number brings its own minus sign, and zero is written without any sign. A dash,
    // by contrast, means there was nothing to compare with.
    return *delta > 0 ? QStringLiteral("+%1").arg(*delta) : QString::number(*delta);
}

} // namespace

QString StatisticsHistory::incompleteMark()
{
    return tr("不完整");
}

QStringList StatisticsHistory::tableColumns()
{
    QStringList columns = downloadColumnCaptions();
    columns << tr("放奖比例") << tr("抽中变化") << tr("放奖变化");
    return columns;
}

void StatisticsHistory::add(const StatisticsSnapshot &snapshot)
{
    if (m_downloads.size() >= MaxDownloads) {
        // A baseline in first place is passed over and the second entry goes instead. Removing an
        // entry below the baseline moves it down by one: with the baseline at 5, entry 0 goes and
        // the baseline becomes 4, still the same download.
        const int oldest = m_baseline == 0 ? 1 : 0;
        m_downloads.removeAt(oldest);
        m_recorded.removeAt(oldest);
        if (m_baseline && *m_baseline > oldest)
            --*m_baseline;
    }
    m_downloads << snapshot;
    m_recorded << std::nullopt;
    m_shown = int(m_downloads.size()) - 1;
}

void StatisticsHistory::addRecorded(const StatisticsSnapshot &snapshot, bool complete, const QStringList &problems)
{
    add(snapshot);
    // add has just appended an empty verdict for this snapshot, so the last entry is the one to
    // fill in.
    m_recorded.last() = Recorded{complete, problems};
}

bool StatisticsHistory::isComplete(int index) const
{
    const auto &recorded = m_recorded.at(index);
    // A recorded verdict outranks one worked out from the snapshot. The index must be in range, as
    // at() does not accept others.
    return recorded ? recorded->complete : m_downloads.at(index).complete();
}

// The pointer leads into m_downloads, so it must not be kept across a later add, which can move or
// remove entries. The same holds for reference().
const StatisticsSnapshot *StatisticsHistory::shown() const
{
    return m_shown >= 0 ? &m_downloads.at(m_shown) : nullptr;
}

void StatisticsHistory::show(int index)
{
    // An index outside the list leaves the current choice as it was.
    if (index >= 0 && index < m_downloads.size())
        m_shown = index;
}

void StatisticsHistory::setBaseline(int index)
{
    if (index >= 0 && index < m_downloads.size())
        m_baseline = index;
}

const StatisticsSnapshot *StatisticsHistory::reference() const
{
    // With the baseline at 2, showing 4 compares with 2, but showing 2 falls through to 1, since a
    // download compared with itself would show no change. The first download without another
    // baseline has no reference.
    if (m_baseline && *m_baseline != m_shown)
        return &m_downloads.at(*m_baseline);
    if (m_shown > 0)
        return &m_downloads.at(m_shown - 1);
    return nullptr;
}

QList<QStringList> StatisticsHistory::tableCells() const
{
    const StatisticsSnapshot *now = shown();
    if (!now)
        return {};
    const StatisticsSnapshot *before = reference();
    QList<QStringList> cells;
    qint64 wins = 0, setWins = 0, released = 0;
    std::optional<qint64> winsChange, releasedChange;
    for (const StatisticsRow &row : now->rows) {
        QStringList line;
        for (qint64 value : row.values)
            line << QString::number(value);
        line << share(row.values[Released], row.values[SetWins]);
        // Lanes are matched by number, not by position, since rows keep the order in which they
        // arrived.
        const StatisticsRow *old = before ? before->row(row.lane()) : nullptr;
        std::optional<qint64> dw, dr;
        if (old) {
            dw = row.values[Wins] - old->values[Wins];
            dr = row.values[Released] - old->values[Released];
            // The totals of change take in only lanes found in both downloads. They stay empty,
            // and show a dash, when no lane matched, which differs from a sum of 0.
            winsChange = winsChange.value_or(0) + *dw;
            releasedChange = releasedChange.value_or(0) + *dr;
        }
        line << change(dw) << change(dr);
        cells << line;
        wins += row.values[Wins];
        setWins += row.values[SetWins];
        released += row.values[Released];
    }
    const QString totals
        = isComplete(m_shown) ? tr("合计") : tr("合计") + QStringLiteral(" (") + incompleteMark() + u')';
    // Intervals do not add up, so their two cells stay blank. The share is worked out from the
    // summed counts, not averaged over the lanes: 1 of 10 and 9 of 10 give 10 of 20, or 50.0%.
    cells << QStringList{
        totals,    QString::number(wins),    QString(),          QString::number(setWins), QString::number(released),
        QString(), share(released, setWins), change(winsChange), change(releasedChange)};
    return cells;
}

QStringList StatisticsHistory::historyEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_downloads.size(); ++i) {
        const StatisticsSnapshot &s = m_downloads.at(i);
        const QString format = s.time.date() == QDate::currentDate() ? QStringLiteral("HH:mm:ss")
                                                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        QString entry = StatisticsHistory::entry(s.time.toString(format), s.port, s.rows.size(), isComplete(i));
        if (m_baseline == i)
            entry += tr("  (基准)");
        entries << entry;
    }
    return entries;
}

QString StatisticsHistory::entry(const QString &time, const QString &port, qsizetype lanes, bool complete)
{
    QString entry = tr("%1  %2  %3路").arg(time, port).arg(lanes);
    if (!complete)
        entry += QStringLiteral("  ") + incompleteMark();
    return entry;
}

QString StatisticsHistory::widestEntry()
{
    // Going through entry() keeps the measured text in step with the format of the real lines.
    return entry(QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("/dev/ttyUSB0"), 100, false);
}

QString StatisticsHistory::shownCaption() const
{
    return m_shown >= 0 ? pictureCaption(m_downloads.at(m_shown), isComplete(m_shown)) : QString();
}

QString StatisticsHistory::pictureCaption(const StatisticsSnapshot &s, bool complete)
{
    QString caption = tr("%1  %2  %3  %4路")
                          .arg(isoLocalTime(s.time), s.port, s.model ? modelInfo(*s.model).name : QString())
                          .arg(s.rows.size());
    if (!complete)
        caption += QStringLiteral("  ") + incompleteMark();
    return caption;
}

QStringList StatisticsHistory::shownProblems() const
{
    const StatisticsSnapshot *s = shown();
    if (!s)
        return {};
    // Recorded problems are returned as they were stored, even when the list is empty; nothing is
    // derived from the snapshot then.
    if (const auto &recorded = m_recorded.at(m_shown))
        return recorded->problems;
    QStringList out;
    for (const UnreadLine &line : s->unreadLines)
        out << tr("未能读取的行：%1")
                   .arg(line.text.size() <= 200 ? line.text : line.text.left(200) + QStringLiteral("…"));
    const auto lanes = [](const QList<int> &list) {
        QStringList names;
        for (int lane : list)
            names << QString::number(lane);
        return names.join(QStringLiteral(", "));
    };
    if (!s->duplicateLanes.isEmpty())
        out << tr("重复的路数（取第一行）：%1").arg(lanes(s->duplicateLanes));
    // Both numbers are filled in by separate arg calls, the limit first, because each call
    // replaces the lowest marker left.
    if (!s->lanesBeyondModel.isEmpty())
        out << tr("超出 1..%1 的路数：%2").arg(s->laneLimit()).arg(lanes(s->lanesBeyondModel));
    if (!s->missingLanes.isEmpty())
        out << tr("缺少的路数：%1").arg(lanes(s->missingLanes));
    switch (s->end) {
    case DownloadEnd::SizeLimit:
    case DownloadEnd::TimeLimit:
        out << tr("数据过长，已截断");
        break;
    case DownloadEnd::NextRequest:
    case DownloadEnd::LinkClosed:
        out << tr("下载被中断");
        break;
    case DownloadEnd::AllLanes:
    case DownloadEnd::QuietGap:
        break;
    }
    return out;
}

} // namespace ld
