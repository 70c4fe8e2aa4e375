#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace {

const QString NoPortText = QStringLiteral("没串口");

void reportOpenFailure(MainForm &form)
{
    form.cxProgressBar1.position = 0;
    form.upload.phase = UploadPhase::Idle; // an exchange cannot go on without its link
    form.Shape1.brush = LampColour::White;
    form.GroupBox4.enabled = true;
    form.GroupBoxCP.enabled = true;
    form.fx.showMessage({QStringLiteral("The serial port has not been opened! "), QStringLiteral("Information hints"),
                         MessageIcon::None, false});
}

} // namespace

void RefreshPortList(MainForm &form)
{
    const QStringList ports = form.fx.availablePorts();
    form.ComboBox5.items = ports;
    if (ports.isEmpty())
        form.ComboBox5.setText(NoPortText);
    else
        form.ComboBox5.select(0);
}

void BitBtn2Click(MainForm &form)
{
    RefreshPortList(form);
}

PortNaming hostPortNaming()
{
#ifdef Q_OS_WIN
    return PortNaming::Windows;
#else
    return PortNaming::Unix;
#endif
}

std::optional<QString> portToOpen(const QString &chooserText, PortNaming naming)
{
    if (chooserText.isEmpty() || chooserText == NoPortText)
        return std::nullopt;
    if (naming == PortNaming::Windows) {
        // The number is what follows the first upper-case "M": COM3 gives 3.
        const QStringList pieces = chooserText.split(u'M');
        if (pieces.size() < 2)
            return std::nullopt;
        const auto number = parseStrictInt(pieces.at(1));
        if (!number || *number < 1 || *number > 1024)
            return std::nullopt;
        return QStringLiteral("COM%1").arg(*number);
    }
    // A listed name (ttyUSB0) or a device path (/dev/pts/5): the system decides.
    return chooserText;
}

bool OpenLink(MainForm &form)
{
    if (form.fx.isLinkOpen())
        CloseLink(form);
    form.Shape1.brush = LampColour::White;
    if (form.fx.isLinkOpen())
        return true;

    const auto port = portToOpen(form.ComboBox5.text, hostPortNaming());
    if (port) {
        form.Shape1.brush = LampColour::Red;
        form.cxProgressBar1.visible = true;
        form.cxProgressBar1.position = 1;
        if (form.fx.openLink(*port))
            return true;
    }
    reportOpenFailure(form);
    return false;
}

void CloseLink(MainForm &form)
{
    form.fx.closeLink();
}
