#include "PortControl.h"
#include "../settings/MainForm.h"

void RefreshPortList(MainForm &form)
{
    const QStringList ports = form.fx.availablePorts();
    form.ComboBox5.items = ports;
    if (ports.isEmpty())
        form.ComboBox5.setText(QStringLiteral("没串口"));
    else
        form.ComboBox5.select(0);
}

void BitBtn2Click(MainForm &form)
{
    RefreshPortList(form);
}

bool OpenLink(MainForm &) { return false; }
void CloseLink(MainForm &) {}
