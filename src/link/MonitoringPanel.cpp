#include "link/MonitoringPanel.h"

#include <QCoreApplication>
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"
#include "form/MainForm.h"

#include <functional>
#include <utility>

namespace ld {

namespace {

// The header's columns, each with the blanks that follow it.
struct DownloadColumn {
    const char *name;
    const char *after;
};
const DownloadColumn DownloadColumns[] = {
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "路数"), "\t\t"},
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "抽中数"), "\t\t"},
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "间隔数"), "\t\t"},
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "设置中奖数"), "\t "},
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "放奖数"), "\t\t"},
    {QT_TRANSLATE_NOOP("ld::MonitoringPanel", "放奖间隔"), " \r\n"},
};

QString headerOf(const std::function<QString(const char *)> &name)
{
    QString header;
    for (const DownloadColumn &column : DownloadColumns)
        header += name(column.name) + QString::fromLatin1(column.after);
    return header;
}

} // namespace

const QString &DownloadHeader()
{
    static const QString header = headerOf([](const char *name) { return QString::fromUtf8(name); });
    return header;
}

QString downloadHeaderCaption()
{
    return headerOf([](const char *name) { return QCoreApplication::translate("ld::MonitoringPanel", name); });
}

QStringList downloadColumnCaptions()
{
    QStringList captions;
    for (const DownloadColumn &column : DownloadColumns)
        captions << QCoreApplication::translate("ld::MonitoringPanel", column.name);
    return captions;
}

void openMonitorPanel(MainForm &form)
{
    form.ticketPanel.visible = false;
    form.monitorPanel.visible = true;
    form.monitorPanel.geometry.moveTopLeft({3, 77});
}

void togglePort(MainForm &form)
{
    if (!form.portHeldOpen) {
        // A port still opening shows as held: the button's next click cancels it.
        if (openPort(form, PortOpening::ForHolding) || form.portOpening != PortOpening::None)
            showPortHeld(form, true);
        return;
    }
    showPortHeld(form, false);
    closePort(form);
    form.linkLight.brush = LampColour::White;
    form.generalPanel.enabled = true;
}

namespace {

void stopWaiting(MainForm &form)
{
    form.statisticsRequestWaiting = false;
    form.statisticsRequestTimer.enabled = false;
}

void writeStatisticsRequest(MainForm &form)
{
    stopWaiting(form);
    // What came before stays in the text box, as it arrived, but belongs to
    // no answer of this request.
    form.statisticsReceived.clear();
    ++form.statisticsRequests;
    if (!form.fx.writeLink(downloadRequest()))
        linkLost(form);
}

} // namespace

void requestStatistics(MainForm &form)
{
    form.statisticsText.replace(DownloadHeader());
    stopWaiting(form);
    if (!form.fx.isLinkOpen())
        return;
    // A controller still sending an earlier answer (cut short here, or asked
    // for before the port was opened) would put its rest in front of the new
    // answer, with nothing to tell them apart.
    if (form.fx.linkQuietMs() < StatisticsRequestQuietMs) {
        form.statisticsRequestWaiting = true;
        form.statisticsRequestWaitedMs = 0;
        form.statisticsRequestTimer.enabled = true;
        return;
    }
    writeStatisticsRequest(form);
}

void statisticsRequestTick(MainForm &form)
{
    if (!form.statisticsRequestWaiting)
        return stopWaiting(form);
    if (!form.fx.isLinkOpen())
        return stopWaiting(form);
    // An upload's replies are no answer to wait out, and a request among its
    // blocks could hide an acknowledgement: it waits for the exchange's end.
    if (form.upload.phase != UploadPhase::Idle)
        return;
    form.statisticsRequestWaitedMs += form.statisticsRequestTimer.intervalMs;
    if (form.fx.linkQuietMs() < StatisticsRequestQuietMs
        && form.statisticsRequestWaitedMs < StatisticsRequestPatienceMs)
        return;
    writeStatisticsRequest(form);
}

void autoDownloadToggled(MainForm &form)
{
    form.autoDownloadTimer.intervalMs = 10000;
    form.autoDownloadTimer.enabled = form.autoDownload.checked;
}

void autoDownloadTick(MainForm &form)
{
    // A request between the blocks of an upload puts the controller's text
    // among its replies, where it can hide an acknowledgement.
    if (form.upload.phase != UploadPhase::Idle) {
        form.statisticsRequestHeld = true;
        return;
    }
    requestStatistics(form);
}

void sendHeldStatisticsRequest(MainForm &form)
{
    if (!std::exchange(form.statisticsRequestHeld, false))
        return;
    if (form.autoDownload.checked)
        requestStatistics(form);
}

QString autoDownloadNotice(const MainForm &form)
{
    if (!form.autoDownload.checked || form.monitorPanel.visible)
        return {};
    return QCoreApplication::translate("ld::MonitoringPanel", "自动下载已开启：每10秒请求一次实时数据");
}

void closeMonitorPanel(MainForm &form)
{
    closePort(form);
    form.linkLight.brush = LampColour::White;
    form.generalPanel.enabled = true;

    form.monitorPanel.visible = false;
    showPortHeld(form, false);

    const bool ticket = isTicketModel(form.model());
    form.ticketPanel.visible = ticket;
    form.generalPanel.visible = !ticket;
}

} // namespace ld
