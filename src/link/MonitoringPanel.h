#pragma once
#include <QString>
#include <QStringList>

namespace ld {

class MainForm;

void openMonitorPanel(MainForm &form); // "查询实时数据"
void togglePort(MainForm &form);       // port toggle
// "下载数据": the header at once; the request once the line has settled, so
// that no byte of an earlier answer joins the new download.
void requestStatistics(MainForm &form);
// The tick of a request waiting for the line to settle.
void statisticsRequestTick(MainForm &form);
// A controller's answer comes in pieces at most a few milliseconds apart,
// stretched to a few hundred by a busy machine: a line silent this long
// carries no answer any more.
constexpr int StatisticsRequestQuietMs = 300;
// A line that never settles gets the request after this long all the same.
constexpr int StatisticsRequestPatienceMs = 3000;
void autoDownloadToggled(MainForm &form);
// Held while an upload exchange runs, and sent when it has ended.
void autoDownloadTick(MainForm &form);
// The end of an upload exchange: a request held during it goes out now, if
// "自动下载" is still ticked.
void sendHeldStatisticsRequest(MainForm &form);
// What tells the operator that requests go out while the panel is closed;
// empty when none do.
QString autoDownloadNotice(const MainForm &form);
void closeMonitorPanel(MainForm &form); // "关闭"

// The column header "下载数据" writes above the controller's statistics. The
// state's text, the CSV columns and the command line keep it as written,
// whatever the window's language.
const QString &DownloadHeader();
// The same header and its column names in the window's language, for the
// window alone.
QString downloadHeaderCaption();
QStringList downloadColumnCaptions();

} // namespace ld
