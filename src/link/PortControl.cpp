#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "form/MainForm.h"
#include "form/SharedTexts.h"
#include "form/StrictInt.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ld {

namespace {

// Config.ini keeps it as the port, so the state holds it as written; only the
// window shows its translation.
const char NoPortValue[] = QT_TRANSLATE_NOOP("ld::PortControl", "没串口");

} // namespace

QString noPortText()
{
    return QString::fromUtf8(NoPortValue);
}

QString portChooserCaption(const QString &chooserText)
{
    return chooserText == noPortText() ? QCoreApplication::translate("ld::PortControl", NoPortValue) : chooserText;
}

QString portChooserText(const QString &caption)
{
    return caption == portChooserCaption(noPortText()) ? noPortText() : caption;
}

namespace {

// The system's ports, then the network ports used lately: a serial device
// server's lines are never listed by the system, so the chooser keeps them.
QStringList withRecentNetworkPorts(const MainForm &form, QStringList ports)
{
    for (const QString &port : form.recentNetworkPorts) {
        if (!ports.contains(port))
            ports << port;
    }
    return ports;
}

void listPorts(MainForm &form, const QStringList &systemPorts)
{
    const QStringList ports = withRecentNetworkPorts(form, systemPorts);
    form.portList.items = ports;
    form.portDetails.clear();
    for (const QString &port : ports)
        form.portDetails << (systemPorts.contains(port) ? form.fx.portDetails(port) : QString());
}

// The ports the file keeps, newest first: network ports only, each once.
QStringList readRecentPorts(MainForm &form)
{
    if (form.recentPortsFile.isEmpty())
        return {};
    const FileRead file = form.files->read(form.recentPortsFile);
    if (file.status != FileRead::Read)
        return {};
    QStringList ports;
    const QStringList lines = QString::fromUtf8(file.content).split(u'\n');
    for (const QString &line : lines) {
        const QString port = line.trimmed();
        if (isNetworkPortName(port) && !ports.contains(port) && ports.size() < MaxRecentNetworkPorts)
            ports << port;
    }
    return ports;
}

void keepRecentPorts(MainForm &form)
{
    if (form.recentPortsFile.isEmpty())
        return;
    // The folder is the language choice's, which may not exist yet. A list
    // that cannot be kept costs a retyped name at the next start and nothing
    // of the settings: the operator is not troubled with it.
    QDir().mkpath(QFileInfo(form.recentPortsFile).absolutePath());
    QString error;
    form.files->replace(form.recentPortsFile, (form.recentNetworkPorts.join(u'\n') + u'\n').toUtf8(), &error);
}

void rememberNetworkPort(MainForm &form, const QString &port)
{
    if (!isNetworkPortName(port))
        return;
    const QStringList before = form.recentNetworkPorts;
    form.recentNetworkPorts.removeAll(port);
    form.recentNetworkPorts.prepend(port);
    while (form.recentNetworkPorts.size() > MaxRecentNetworkPorts)
        form.recentNetworkPorts.removeLast();
    if (form.recentNetworkPorts != before)
        keepRecentPorts(form);
}

// A network port that opened is one used lately: the chooser lists it.
void rememberOpenedPort(MainForm &form, const QString &port)
{
    if (!isNetworkPortName(port) || form.recentNetworkPorts.startsWith(port))
        return;
    rememberNetworkPort(form, port);
    listPorts(form, form.fx.availablePorts());
    form.portList.itemIndex = int(form.portList.items.indexOf(form.portList.text));
}

} // namespace

void refreshPortList(MainForm &form)
{
    listPorts(form, form.fx.availablePorts());
    if (form.portList.items.isEmpty())
        form.portList.setText(noPortText());
    else
        form.portList.select(0);
}

bool portListShows(const MainForm &form, const QStringList &systemPorts)
{
    return withRecentNetworkPorts(form, systemPorts) == form.portList.items;
}

void followAvailablePorts(MainForm &form)
{
    const QStringList systemPorts = form.fx.availablePorts();
    if (portListShows(form, systemPorts))
        return;
    const QStringList ports = withRecentNetworkPorts(form, systemPorts);
    listPorts(form, systemPorts);
    ComboBoxState &list = form.portList;
    // The operator's port stays chosen: selected where it is listed, kept as
    // text where it is not (typed, or an adapter pulled out that may return).
    if (list.text == noPortText() || list.text.isEmpty()) {
        if (ports.isEmpty())
            list.setText(noPortText());
        else
            list.select(0);
        return;
    }
    list.itemIndex = int(ports.indexOf(list.text));
}

void listPortsAfterStartUp(MainForm &form)
{
    // The network ports of earlier runs come after any of this one.
    for (const QString &port : readRecentPorts(form)) {
        if (!form.recentNetworkPorts.contains(port) && form.recentNetworkPorts.size() < MaxRecentNetworkPorts)
            form.recentNetworkPorts << port;
    }
    // A network port Config.ini names is one used lately.
    rememberNetworkPort(form, form.portList.text.trimmed());
    listPorts(form, form.fx.availablePorts());
    // Start-up, which lists no port in the window, left "没串口" for the
    // first-run default; a port the operator typed since then stays.
    if (form.portList.text == noPortText())
        replaceUnlistedDefaultPort(form);
    // Start-up is over: from now on the port is the operator's.
    form.portIsFirstRunDefault = false;
}

void replaceUnlistedDefaultPort(MainForm &form)
{
    ComboBoxState &list = form.portList;
    if (!form.portIsFirstRunDefault || list.items.contains(list.text))
        return;
    // Set as the port a file names is set, so that a restart on the file
    // written at close shows the same.
    list.setText(list.items.isEmpty() ? noPortText() : list.items.first());
}

QString defaultRecentPortsFile()
{
    return QFileInfo(PasswordStore::defaultLocation()).path() + QStringLiteral("/RecentNetworkPorts.txt");
}

PortNaming hostPortNaming()
{
#ifdef Q_OS_WIN
    return PortNaming::Windows;
#else
    return PortNaming::Unix;
#endif
}

bool isNetworkPortName(const QString &portName)
{
    const QString name = portName.trimmed();
    return name.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive);
}

std::optional<QString> portToOpen(const QString &chooserText, PortNaming naming)
{
    if (chooserText.isEmpty() || chooserText == noPortText())
        return std::nullopt;
    if (isNetworkPortName(chooserText))
        return chooserText.trimmed();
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

bool openPort(MainForm &form, PortOpening purpose)
{
    if (form.fx.isLinkOpen() || form.portOpening != PortOpening::None)
        closePort(form);
    form.linkLight.brush = LampColour::White;
    if (form.fx.isLinkOpen())
        return true;

    const auto port = portToOpen(form.portList.text, hostPortNaming());
    if (!port) {
        reportPortNotOpened(form, {});
        return false;
    }
    form.linkLight.brush = LampColour::Red;
    form.uploadProgress.visible = true;
    form.uploadProgress.position = 1;
    if (form.fx.startOpeningLink(*port)) {
        form.portOpening = purpose;
        form.portOpeningName = *port;
        return false;
    }
    if (form.fx.openLink(*port)) {
        rememberOpenedPort(form, *port);
        return true;
    }
    reportPortNotOpened(form, form.fx.linkError());
    return false;
}

void linkOpened(MainForm &form)
{
    const PortOpening purpose = std::exchange(form.portOpening, PortOpening::None);
    if (purpose == PortOpening::None)
        return; // the opening was cancelled
    rememberOpenedPort(form, std::exchange(form.portOpeningName, {}));
    if (purpose == PortOpening::ForUpload)
        beginExchange(form);
}

void linkNotOpened(MainForm &form)
{
    const PortOpening purpose = std::exchange(form.portOpening, PortOpening::None);
    if (purpose == PortOpening::None)
        return;
    form.portOpeningName.clear();
    if (purpose == PortOpening::ForHolding)
        showPortHeld(form, false);
    reportPortNotOpened(form, form.fx.linkError());
}

void closePort(MainForm &form)
{
    form.portOpening = PortOpening::None;
    form.portOpeningName.clear();
    form.fx.closeLink();
}

void showPortHeld(MainForm &form, bool open)
{
    form.portHeldOpen = open;
    form.portButton.caption = SharedTexts::portButton(open);
    form.portList.enabled = !open;
}

} // namespace ld
