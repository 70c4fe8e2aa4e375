#pragma once
// What the core cannot do by itself. The Qt shell implements it with real
// widgets, dialogs and a serial port; tests implement it with a recording fake.
#include <optional>
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ld {

enum class MessageIcon {
    None,
    Information,
    Error
};

struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    bool systemModal = false;
};

struct FileDialogRequest {
    QString initialFolder;
    QString filter;      // "All files (*.*)|*.*|ini files (*.ini)|*.ini"
    int filterIndex = 2; // 1-based, as the native dialog counts
    QString fileName;    // empty: leave as the dialog's last use left it
    // The dialog's two option flags. A save dialog must still let the operator
    // name a file that does not exist yet, whatever fileMustExist says.
    bool allowMultiSelect = false;
    bool fileMustExist = false;
    // A save dialog asks before a file that exists is chosen, unless the file
    // is to be used rather than replaced.
    bool confirmReplace = true;
};

class Effects {
public:
    virtual ~Effects() = default;

    virtual void showMessage(const MessageBoxRequest &request) = 0;
    // Asks the operator before something that cannot be taken back by a
    // later click; true for yes.
    virtual bool confirm(const MessageBoxRequest &request) = 0;
    virtual std::optional<QString> askSaveFileName(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> askOpenFileName(const FileDialogRequest &request) = 0;
    // Ends the program with this status. It may return: the caller finishes its
    // handler first, as the window does before it leaves its event loop.
    virtual void exitProcess(int status) = 0;

    // The part of the screen the desktop leaves to windows (no task bar), in
    // the coordinates a window is placed in.
    virtual QRect screenArea() const = 0;
    virtual QString workingDirectory() const = 0;
    virtual QString executableDirectory() const = 0;
    // The per-user folder for the tool's own files, made if missing; empty
    // when the system offers none.
    virtual QString userDataDirectory() const = 0;
    // Marks Config.ini as this window's for as long as it runs. False when
    // another running window holds it; one that has ended holds nothing.
    virtual bool holdWorkingStateFile(const QString &path) = 0;

    // Serial link.
    virtual QStringList availablePorts() = 0;
    // What the system said of a port the last availablePorts() listed (its
    // description and USB id), shown beside its name; empty when nothing.
    virtual QString portDetails(const QString &portName) const = 0;
    // False when the port cannot be opened at 115200 8N1; linkError() then
    // says why, in the system's words.
    virtual bool openLink(const QString &portName) = 0;
    // Starts opening a port that takes a while (a network port) without
    // waiting for it: true when under way, and linkOpened() or linkNotOpened()
    // then runs on the form; closeLink() meanwhile cancels it. False: the
    // port opens through openLink(), waited for.
    virtual bool startOpeningLink(const QString &portName)
    {
        Q_UNUSED(portName);
        return false;
    }
    virtual QString linkError() const = 0;
    virtual void closeLink() = 0;
    virtual bool isLinkOpen() const = 0;
    // Queues bytes; false when the write failed while the port was open.
    virtual bool writeLink(const QByteArray &bytes) = 0;
    // What has arrived so far, at most maxBytes.
    virtual QByteArray readLink(int maxBytes) = 0;
    // How long the line has been silent: since the last byte arrived or the
    // port opened, whichever came later; 0 while arrived bytes wait to be read.
    virtual qint64 linkQuietMs() const = 0;
};

} // namespace ld
