#pragma once
// One statistics download, from the request to its end, without a clock of
// its own: the owner hands in the bytes and the time. It keeps every row the
// controller sends, up to the model's lane limit, whatever the lane count
// expected: a controller may have more lanes than the window was told. It
// ends on content (rows up to the lane limit), once the expected lanes have
// all arrived and the line has settled after a line end, or on the quiet gap;
// in any case within a size and a time limit, so a line that never falls
// quiet cannot hold it open.
#include <QByteArray>

#include "link/StatisticsSnapshot.h"

namespace ld {

class StatisticsDownload {
public:
    // A controller sends its last row well within a second of the first.
    static constexpr int QuietGapMs = 1000;
    // Once every expected lane is in, a pause this long after a line end
    // ends the answer: rows of further lanes come without one.
    static constexpr int SettleMs = 300;
    // A hundred lanes of six 32-bit counts take under 7 KB.
    static constexpr qsizetype MaxBytes = 64 * 1024;
    static constexpr int TimeLimitMs = 20000;

    // laneCount: the lanes expected, 0 unknown; the model's lane limit bounds the rows.
    void start(qint64 nowMs, const QString &port, std::optional<Model> model, int laneCount);
    // Bytes of the answer; the end when they complete it. Bytes past the size
    // limit are not kept.
    std::optional<DownloadEnd> receive(const QByteArray &bytes, qint64 nowMs);
    // The passing of time: the quiet gap, the settling after the expected
    // lanes, or the time limit.
    std::optional<DownloadEnd> tick(qint64 nowMs) const;
    // The answer as it stands, read.
    StatisticsSnapshot snapshot(DownloadEnd end, const QDateTime &time) const;

    const QByteArray &bytes() const { return m_bytes; }
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }

private:
    // Every lane of the lane count read, and the text at a line end.
    bool expectedLanesIn() const;

    bool m_open = false;
    qint64 m_startMs = 0;
    qint64 m_lastByteMs = -1;
    QString m_port;
    std::optional<Model> m_model;
    int m_laneCount = 0;
    QByteArray m_bytes;
};

} // namespace ld
