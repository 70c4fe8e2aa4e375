#pragma once
// The window without its widgets: one MainForm on the link runtime the window
// uses, with effects that never open a dialog. Message boxes go to onMessage,
// a save dialog is answered with saveFileName, and the port list holds the one
// port the command line names.
#include <functional>
#include <optional>
#include <QList>

#include "app/LinkRuntime.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/Effects.h"
#include "form/MainForm.h"

class HeadlessForm : public Effects {
public:
    explicit HeadlessForm(const QString &port = QString());
    HeadlessForm(const HeadlessForm &) = delete;
    HeadlessForm &operator=(const HeadlessForm &) = delete;

    // The window's start-up as on a first run: a Config.ini in the current
    // folder plays no part, so that a result depends on the files named alone.
    void start();
    // Reads a settings document as "打开设置文件" does (every section), then
    // puts the command line's port back in the port box.
    DocumentStatus load(const QString &path);
    // The same from a document already read, for several windows of one document.
    DocumentStatus load(const ProfileFile &document);
    // The operator picks the model from the list. False when no model has that
    // name; a ConversionError from the lane count rises.
    bool selectModel(const QString &name);

    // Runs a handler the way the window runs an operator's action.
    void run(const std::function<void()> &handler) { m_runtime.run(handler); }
    LinkRuntime &runtime() { return m_runtime; }
    const QString &port() const { return m_port; }

    std::function<void(const MessageBoxRequest &)> onMessage;
    std::function<void()> afterInput;    // after every handler and link event
    std::optional<QString> saveFileName; // the answer to a save dialog
    QList<MessageBoxRequest> messages;   // every message shown, in order
    QString firstProbeReply;             // the first reply code while probing, "" before one

    // Effects.
    void showMessage(const MessageBoxRequest &request) override;
    std::optional<QString> askSaveFileName(const FileDialogRequest &request) override;
    std::optional<QString> askOpenFileName(const FileDialogRequest &request) override;
    void exitProcess(int status) override;
    QSize screenSize() const override { return {1920, 1080}; }
    QString workingDirectory() const override;
    QString executableDirectory() const override;
    QStringList availablePorts() override;
    bool openLink(const QString &portName) override;
    void closeLink() override;
    bool isLinkOpen() const override;
    bool writeLink(const QByteArray &bytes) override;
    QByteArray readLink(int maxBytes) override;

private:
    QString m_port;
    LinkRuntime m_runtime;

public:
    MainForm form{*this};
};

// The names --model accepts: the model list's entries, or their part before
// the bracket ("LD-CP01"), in any letter case.
std::optional<Model> modelNamed(const QString &name);
QStringList modelNames();
