#pragma once
// Follows the statistics downloads of a form in real time: each "下载数据"
// (by hand, by the automatic timer or by the command-line tool) starts one,
// and when it ends (see StatisticsDownload) the watch hands over the snapshot.
// The window's statistics view and the command-line tool both follow their
// downloads through it, so both end a download the same way.
#include <functional>
#include <QObject>
#include <QTimer>

#include "link/StatisticsDownload.h"

namespace ld {

class LinkRuntime;
class MainForm;

class StatisticsWatch : public QObject {
    Q_OBJECT
public:
    StatisticsWatch(MainForm &form, LinkRuntime &runtime, QObject *parent = nullptr);

    // The lanes a download expects; by default the form's lane count, 0 (unknown)
    // when that does not read as a number.
    std::function<int()> laneCount;
    std::function<void(const StatisticsSnapshot &)> downloadEnded;

    // Call after every input the form handled: notices a new request, new
    // bytes, a closed port.
    void update();
    bool isFollowing() const { return m_download.isOpen(); }
    const StatisticsDownload &download() const { return m_download; }

private:
    void end(DownloadEnd end);

    MainForm &m_form;
    LinkRuntime &m_runtime;
    StatisticsDownload m_download;
    int m_requestsSeen;
    qsizetype m_bytesSeen = 0;
    QTimer m_tick; // the quiet gap and the time limit, while a download is open
};

} // namespace ld
