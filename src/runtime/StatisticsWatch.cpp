/*
 * Splits the form's running statistics traffic into separate downloads. update() compares the
 * form's request counter and buffer length with the last values seen and passes just the new bytes
 * on, while a 50 ms timer lets elapsed time end a download when no input comes. An ended download
 * reaches downloadEnded as a snapshot through end(), unless it holds no bytes.
 */
#include "runtime/StatisticsWatch.h"

#include "form/MainForm.h"
#include "form/StrictInt.h"
#include "runtime/LinkRuntime.h"

namespace ld {

StatisticsWatch::StatisticsWatch(MainForm &form, LinkRuntime &runtime, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_runtime(runtime)
    , m_requestsSeen(form.statisticsRequests)
{
    laneCount = [this] { return parseStrictInt(m_form.laneCountList.text).value_or(0); };
    m_tick.setInterval(50);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (const auto ended = m_download.tick(m_runtime.nowMs()))
            end(*ended);
    });
}

void StatisticsWatch::update()
{
    // An answered download still open is handed over before start() begins the next; an unanswered
    // one is dropped without a snapshot.
    if (m_form.statisticsRequests != m_requestsSeen) {
        if (m_download.isOpen() && !m_download.bytes().isEmpty())
            end(DownloadEnd::NextRequest);
        m_requestsSeen = m_form.statisticsRequests;
        m_bytesSeen = 0;
        m_download.start(m_runtime.nowMs(), m_form.portList.text, m_form.model(), std::max(0, laneCount()));
        m_tick.start();
    }
    if (!m_download.isOpen())
        return;
    const QByteArray &received = m_form.statisticsReceived;
    if (received.size() > m_bytesSeen) {
        // With 120 bytes seen and 150 held, mid(120) yields the 30 new ones.
        const QByteArray fresh = received.mid(m_bytesSeen);
        m_bytesSeen = received.size();
        if (const auto ended = m_download.receive(fresh, m_runtime.nowMs())) {
            end(*ended);
            return;
        }
    }
    if (!m_form.fx.isLinkOpen()) {
        if (m_download.bytes().isEmpty()) {
            m_download.close();
            m_tick.stop();
        } else
            end(DownloadEnd::LinkClosed);
    }
}

void StatisticsWatch::end(DownloadEnd end)
{
    m_tick.stop();
    if (!m_download.isOpen())
        return;
    // Closed before the callback, so isFollowing() is already false inside downloadEnded.
    m_download.close();
    // A request nothing answered is no download; its owner reports the silence.
    if (m_download.bytes().isEmpty())
        return;
    const StatisticsSnapshot snapshot = m_download.snapshot(end, QDateTime::currentDateTime());
    if (downloadEnded)
        downloadEnded(snapshot);
}

} // namespace ld
