#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"
#include "form/MainForm.h"

namespace {

const QString OpenCaption = QStringLiteral("打开串口");
const QString CloseCaption = QStringLiteral("关闭串口");

} // namespace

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
    if (form.portButton.caption == OpenCaption) {
        if (openPort(form)) {
            form.portButton.caption = CloseCaption;
            form.portList.enabled = false;
        }
        return;
    }
    form.portButton.caption = OpenCaption;
    closePort(form);
    form.portList.enabled = true;
    form.linkLight.brush = LampColour::White;
    form.generalPanel.enabled = true;
}

void requestStatistics(MainForm &form)
{
    form.statisticsText.replace(DownloadHeader());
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
    requestStatistics(form);
}

void closeMonitorPanel(MainForm &form)
{
    closePort(form);
    form.linkLight.brush = LampColour::White;
    form.generalPanel.enabled = true;

    form.monitorPanel.visible = false;
    form.portButton.caption = OpenCaption;
    form.portList.enabled = true;

    const bool ticket = isTicketModel(form.model());
    form.ticketPanel.visible = ticket;
    form.generalPanel.visible = !ticket;
}
