#pragma once
#include <optional>
#include <QString>
#include <QStringList>

namespace ld {

class MainForm;
enum class PortOpening;

void refreshPortList(MainForm &form); // the refresh button: the first port chosen
// An adapter plugged in or out (the window polls): the list follows the
// system's, and the chosen or typed port stays.
void followAvailablePorts(MainForm &form);
// Whether the list already shows these system ports (and the network ports
// kept after them): nothing for followAvailablePorts to do.
bool portListShows(const MainForm &form, const QStringList &systemPorts);
// The ports the system lists, scanned after start-up chose the port (the
// window scans once it has appeared): listed with what the system says of
// each; the chosen port stays as start-up left it.
void listPortsAfterStartUp(MainForm &form);
// A first start shows the first-run default port only where the system lists
// it (no Linux system has a COM1): else the first port listed, or none. A
// port Config.ini names stays, listed or not (its adapter may be out).
void replaceUnlistedDefaultPort(MainForm &form);
// Opens the port named in portList at 115200 8N1. True when the link is open
// afterwards; a failure has been shown to the operator and left the link closed.
// A port the effects open without waiting (a network port in the window) is
// false with form.portOpening set to the purpose: linkOpened() or
// linkNotOpened() go on from there.
bool openPort(MainForm &form, PortOpening purpose);
// The port being opened has opened: what waited for it goes on.
void linkOpened(MainForm &form);
// The port being opened could not be: told as any port that cannot be opened.
void linkNotOpened(MainForm &form);
// Closes the link, or cancels the opening of one.
void closePort(MainForm &form);
// Whether the operator holds the port open from the monitoring panel: its
// button's caption and the port list follow.
void showPortHeld(MainForm &form, bool open);

// How the system names its serial ports.
enum class PortNaming {
    Windows, // COM1 .. COM1024
    Unix,    // the names the system lists (ttyUSB0) or any device path (/dev/pts/5)
};
PortNaming hostPortNaming();

// What the port chooser holds when the system lists no port, as Config.ini
// keeps it whatever the window's language.
QString noPortText();
// The window shows the chooser's text in its language and records what the
// operator leaves there as the state's text: only the no-port text differs.
QString portChooserCaption(const QString &chooserText);
QString portChooserText(const QString &caption);

// How many typed network ports the port chooser keeps.
constexpr int MaxRecentNetworkPorts = 8;
// Where the window keeps them from one run to the next: beside the operator's
// language choice, in the per-user configuration folder.
QString defaultRecentPortsFile();

// Whether a port name names a serial line behind a serial device server,
// reached over the network (rfc2217://HOST:PORT or tcp://HOST:PORT), by its
// scheme alone: a name malformed beyond it fails to open, with the reason.
bool isNetworkPortName(const QString &portName);

// The port to open for the text of the port chooser, or nothing when the text
// names no port under that naming. A network port is named alike everywhere.
std::optional<QString> portToOpen(const QString &chooserText, PortNaming naming);

} // namespace ld
