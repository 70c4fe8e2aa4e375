#pragma once
// The window without its widgets: one MainForm on the link runtime the window
// uses, with effects that never open a dialog. The command-line tool, the
// end-to-end tests and the benchmarks all run the core through it. Message
// boxes are kept in `messages` (and handed to onMessage), a save dialog is
// answered with saveFileName, and, when asked for (keepTraffic), every byte
// that crosses the line is kept in `traffic`. The port list holds the one port the host was made for, or the
// system's ports when it names none.
#include <functional>
#include <optional>
#include <QList>

#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"
#include "runtime/LinkEffects.h"
#include "runtime/LinkRuntime.h"

namespace ld {

class HeadlessHost : public LinkEffects {
public:
    // One byte sequence that crossed the line, as the tool saw it.
    struct Traffic {
        qint64 atNs;
        bool outgoing;
        QByteArray bytes;
    };

    explicit HeadlessHost(const QString &port = QString());
    HeadlessHost(const HeadlessHost &) = delete;
    HeadlessHost &operator=(const HeadlessHost &) = delete;

    // The window's start-up as on a first run: a Config.ini in the current
    // folder plays no part, so that a result depends on the files named alone.
    void start();
    // The window's start-up with configIni as the content of its Config.ini:
    // what the window shows when started in a folder holding that file (the
    // chosen model's rules applied after the load). Returns how the file was
    // read; a failure of a later step is in `messages`, as the window shows it.
    DocumentStatus start(const QByteArray &configIni);
    // Reads a settings document with every section, as the ticket panel's load
    // does, then puts the host's port back in the port list.
    DocumentStatus load(const QString &path);
    // The same from a document already read, for several hosts of one document.
    DocumentStatus load(const ProfileFile &document);
    // The operator picks the model from the list. False when no model has that
    // name; a ConversionError from the lane count rises.
    bool selectModel(const QString &name);

    // Runs a handler the way the window runs an operator's action.
    void run(const std::function<void()> &handler) { m_runtime.run(handler); }
    void run(void (*handler)(MainForm &));
    void click();    // the send button
    void probeNow(); // the probe tick, without waiting the second for it

    LinkRuntime &runtime() { return m_runtime; }
    LinkAdapter &link() { return m_runtime.adapter(); }
    const QString &port() const { return m_port; }
    qint64 nowMs() const { return m_runtime.nowMs(); }
    qint64 nowNs() const { return m_runtime.nowNs(); }

    std::function<void(const MessageBoxRequest &)> onMessage;
    std::function<void()> afterInput;    // after every handler and link event
    std::optional<QString> saveFileName; // the answer to a save dialog
    QList<MessageBoxRequest> messages;   // every message shown, in order
    // Off by default: a host that downloads statistics for weeks would keep
    // every answer.
    bool keepTraffic = false;
    QList<Traffic> traffic;
    std::optional<int> exitStatus; // set when the core asked to end the process

    // Effects.
    void showMessage(const MessageBoxRequest &request) override;
    // A command given to the host is its own confirmation.
    bool confirm(const MessageBoxRequest &) override { return true; }
    std::optional<QString> askSaveFileName(const FileDialogRequest &request) override;
    std::optional<QString> askOpenFileName(const FileDialogRequest &request) override;
    void exitProcess(int status) override;
    QRect screenArea() const override { return {0, 0, 1920, 1080}; }
    QString workingDirectory() const override;
    QString executableDirectory() const override;
    QString userDataDirectory() const override { return {}; }
    // Never writes Config.ini: it holds none.
    bool holdWorkingStateFile(const QString &) override { return true; }
    QStringList availablePorts() override;
    bool writeLink(const QByteArray &bytes) override;
    QByteArray readLink(int maxBytes) override;

protected:
    LinkAdapter &linkAdapter() override { return m_runtime.adapter(); }
    const LinkAdapter &linkAdapter() const override { return m_runtime.adapter(); }

private:
    DocumentStatus startWith(FileStore &startUpFiles);

    QString m_port;
    LinkRuntime m_runtime;

public:
    MainForm form{*this};
};

// The names a model is known by on a command line: the model list's entries,
// or their part before the bracket ("LD-CP01"), in any letter case.
std::optional<Model> modelNamed(const QString &name);
QStringList modelNames();

} // namespace ld
