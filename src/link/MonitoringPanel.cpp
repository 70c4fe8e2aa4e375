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

void BitBtn14Click(MainForm &form)
{
    form.GroupBoxCP.visible = false;
    form.Check.visible = true;
    form.Check.geometry.moveTopLeft({3, 77});
}

void BitBtn17Click(MainForm &form)
{
    if (form.BitBtn17.caption == OpenCaption) {
        if (OpenLink(form)) {
            form.BitBtn17.caption = CloseCaption;
            form.ComboBox5.enabled = false;
        }
        return;
    }
    form.BitBtn17.caption = OpenCaption;
    CloseLink(form);
    form.ComboBox5.enabled = true;
    form.Shape1.brush = LampColour::White;
    form.GroupBox4.enabled = true;
}

void BitBtn15Click(MainForm &form)
{
    form.Memo1 = DownloadHeader();
    if (form.fx.isLinkOpen() && !form.fx.writeLink(DownloadRequest()))
        LinkLost(form);
}

void CheckBox7Click(MainForm &form)
{
    form.Timer3.intervalMs = 10000;
    form.Timer3.enabled = form.CheckBox7.checked;
}

void Timer3Timer(MainForm &form)
{
    BitBtn15Click(form);
}

void BitBtn16Click(MainForm &form)
{
    CloseLink(form);
    form.Shape1.brush = LampColour::White;
    form.GroupBox4.enabled = true;

    form.Check.visible = false;
    form.BitBtn17.caption = OpenCaption;
    form.ComboBox5.enabled = true;

    const bool ticket = isTicketModel(form.model());
    form.GroupBoxCP.visible = ticket;
    form.GroupBox4.visible = !ticket;
}
