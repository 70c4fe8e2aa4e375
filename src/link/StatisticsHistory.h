#pragma once
// What the statistics window shows, without widgets: this session's downloads,
// the one shown, the baseline the change column counts from, and the table's
// cells as text. The window only draws it.
#include <optional>
#include <QList>
#include <QStringList>

#include "link/StatisticsSnapshot.h"

namespace ld {

class StatisticsHistory {
public:
    // The table's columns: the six of the download header, the share of set
    // wins released, and the change of wins and of prizes released.
    static QStringList tableColumns();
    static constexpr int ShareColumn = 6;
    // What marks an incomplete download: in the history, the totals row and the chart.
    static QString incompleteMark();

    // The downloads kept: automatic downloads every ten seconds for weeks
    // must not fill the memory. The oldest goes first, never the baseline.
    static constexpr int MaxDownloads = 100;

    // A finished download joins the history and is shown.
    void add(const StatisticsSnapshot &snapshot);
    // A download read back from the ledger: its rows, and whether it was
    // complete and its problems, as they were recorded.
    void addRecorded(const StatisticsSnapshot &snapshot, bool complete, const QStringList &problems);
    bool isComplete(int index) const;
    const QList<StatisticsSnapshot> &downloads() const { return m_downloads; }
    bool isEmpty() const { return m_downloads.isEmpty(); }

    int shownIndex() const { return m_shown; } // -1 while empty
    const StatisticsSnapshot *shown() const;
    void show(int index);
    // The download the change column counts from: the baseline if one is set
    // (and it is not the one shown), else the download before the one shown.
    std::optional<int> baselineIndex() const { return m_baseline; }
    void setBaseline(int index);
    const StatisticsSnapshot *reference() const;

    // One row per lane of the shown download, then the totals row (marked
    // when the download is incomplete); each a list of cell texts in the
    // order of tableColumns().
    QList<QStringList> tableCells() const;
    // One line per download: time (with its date when not today), port,
    // lanes, a mark on an incomplete one and on the baseline.
    QStringList historyEntries() const;
    // The longest such line as usually seen, with a date, a long port name, a
    // hundred lanes and the incomplete mark: the width the history keeps.
    static QString widestEntry();
    // The line above an exported picture, so that a picture sent on its own
    // says what it shows: the time with its date and UTC offset, the port,
    // the model, the lanes and the mark of an incomplete download.
    static QString pictureCaption(const StatisticsSnapshot &snapshot, bool complete);
    QString shownCaption() const;
    // The shown download's problems, one line each; empty when it is complete.
    QStringList shownProblems() const;

private:
    static QString entry(const QString &time, const QString &port, qsizetype lanes, bool complete);

    struct Recorded {
        bool complete;
        QStringList problems;
    };

    QList<StatisticsSnapshot> m_downloads;
    QList<std::optional<Recorded>> m_recorded; // beside each download: none for this session's
    int m_shown = -1;
    std::optional<int> m_baseline;
};

} // namespace ld
