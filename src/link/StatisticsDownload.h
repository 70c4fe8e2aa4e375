#pragma once
// One statistics download, from the request to its end, without a clock of
// its own: the owner hands in the bytes and the time. It ends on content (the
// rows of every lane), or on the quiet gap where the lane count is unknown or
// the answer short, and in any case within a size and a time limit, so a line
// that never falls quiet cannot hold it open.
#include <QByteArray>

#include "link/StatisticsSnapshot.h"

namespace ld {

class StatisticsDownload {
public:
    // A controller sends its last row well within a second of the first.
    static constexpr int QuietGapMs = 1000;
    // A hundred lanes of six 32-bit counts take under 7 KB.
    static constexpr qsizetype MaxBytes = 64 * 1024;
    static constexpr int TimeLimitMs = 20000;

    // laneCount 0: unknown, the model's lane limit bounds the rows.
    void start(qint64 nowMs, const QString &port, std::optional<Model> model, int laneCount);
    // Bytes of the answer; the end when they complete it. Bytes past the size
    // limit are not kept.
    std::optional<DownloadEnd> receive(const QByteArray &bytes, qint64 nowMs);
    // The passing of time: the quiet gap or the time limit.
    std::optional<DownloadEnd> tick(qint64 nowMs) const;
    // The answer as it stands, read.
    StatisticsSnapshot snapshot(DownloadEnd end, const QDateTime &time) const;

    const QByteArray &bytes() const { return m_bytes; }
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }

private:
    bool m_open = false;
    qint64 m_startMs = 0;
    qint64 m_lastByteMs = -1;
    QString m_port;
    std::optional<Model> m_model;
    int m_laneCount = 0;
    QByteArray m_bytes;
};

} // namespace ld
