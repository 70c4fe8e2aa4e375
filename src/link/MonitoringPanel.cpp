#include "link/MonitoringPanel.h"

#include <QCoreApplication>
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"
#include "form/MainForm.h"

#include <utility>

namespace ld {

const QString &DownloadHeader()
{
    static const QString header = QStringLiteral("路数\t\t抽中数\t\t间隔数\t\t设置中奖数\t 放奖数\t\t放奖间隔 \r\n");
    return header;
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
        if (openPort(form))
            showPortHeld(form, true);
        return;
    }
    showPortHeld(form, false);
    closePort(form);
    form.linkLight.brush = LampColour::White;
    form.generalPanel.enabled = true;
}

void requestStatistics(MainForm &form)
{
    form.statisticsText.replace(DownloadHeader());
    form.statisticsReceived.clear();
    ++form.statisticsRequests;
    if (form.fx.isLinkOpen() && !form.fx.writeLink(downloadRequest()))
        linkLost(form);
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
