#pragma once
// One statistics download read into rows: one row per lane of six whole
// numbers in the order of the download header's columns. Whatever cannot be
// such a row is kept and reported, never guessed at.
#include <array>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "form/Model.h"

namespace ld {

// Why a download stopped collecting bytes.
enum class DownloadEnd {
    AllLanes,    // the rows of the model's lane limit, or of every lane expected and the line settled
    QuietGap,    // the line fell quiet before that (an unknown lane count, a short answer)
    NextRequest, // a new request replaced the answer while it was still arriving
    SizeLimit,   // the answer grew past what any controller sends
    TimeLimit,   // the answer went on past the time any controller takes
    LinkClosed   // the port closed while the answer arrived
};

struct StatisticsRow {
    std::array<qint64, 6> values{}; // lane, wins, interval, set wins, released, release interval
    int lane() const { return int(values[0]); }
};

struct UnreadLine {
    QString text;
    QString reason; // English, for the command-line tool; `problem` is the value
    enum Problem {
        FieldCount,
        NotANumber,
        Negative,
        Beyond32Bits
    } problem;
};

struct StatisticsSnapshot {
    // The largest count a controller keeps.
    static constexpr qint64 MaxCount = 0xFFFFFFFFLL;

    QDateTime time; // local, when the download ended
    QString port;
    std::optional<Model> model; // the model chosen when it was requested
    int laneCount = 0;          // the lanes the download expected; 0 unknown
    DownloadEnd end = DownloadEnd::AllLanes;

    QList<StatisticsRow> rows; // in the order they came, each lane once
    QList<UnreadLine> unreadLines;
    QList<int> duplicateLanes;   // rows for a lane already read (the first one counts)
    QList<int> lanesBeyondModel; // lane 0, or above the model's lane count
    QList<int> missingLanes;     // of 1..laneCount (or up to the highest lane read)

    // The lane limit: the model's, or the largest any model has.
    int laneLimit() const;
    const StatisticsRow *row(int lane) const;
    // Every lane read whole, nothing left over, and the answer ended on its own.
    bool complete() const;
    // Each problem as one English sentence, for the command-line tool.
    QStringList problems() const;
};

// Reads the text of one answer (the bytes after the request, decoded).
StatisticsSnapshot readStatistics(const QString &text, int laneCount = 0, std::optional<Model> model = std::nullopt);

// Rows of whole numbers among the text's complete lines (those that end in a
// line feed), counted as the reader counts them; the download uses it to tell
// when the last lane has arrived.
int completeRowCount(const QString &text);

// ISO 8601 local time with its offset from UTC: 2026-03-01T14:05:09+08:00.
QString isoLocalTime(const QDateTime &time);

} // namespace ld
