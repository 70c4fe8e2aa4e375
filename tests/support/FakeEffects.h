#pragma once
// A recording stand-in for the shell: message boxes, dialogs, the serial link
// and the process are all observable and scriptable from a test.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

#include "form/Effects.h"

namespace ld {

class FakeEffects : public Effects {
public:
    // Recorded.
    QList<MessageBoxRequest> messages;
    QList<MessageBoxRequest> questions; // asked through confirm()
    QList<FileDialogRequest> saveDialogs, openDialogs;
    QList<QByteArray> written; // every successful write, in order
    QStringList openedPorts;
    int closes = 0;
    std::optional<int> exitStatus;

    // Scripted.
    QStringList ports{QStringLiteral("ttyS0")};
    QHash<QString, QString> details; // what the system says of a port
    std::optional<QString> nextSaveName, nextOpenName;
    QRect screen{0, 0, 1920, 1080};
    QString workingDir = QStringLiteral(".");
    QString exeDir = QStringLiteral(".");
    QString userDir;           // none unless a test gives one
    QStringList heldElsewhere; // files another window holds
    bool confirmAnswer = true;
    bool openSucceeds = true;
    QString openFailure; // the reason a failed open gives
    bool writeSucceeds = true;
    QByteArray pendingInput; // what readLink hands out
    qint64 quietMs = 60000;  // how long the line has been silent

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : messages)
            texts << m.text;
        return texts;
    }
    QByteArray allWritten() const
    {
        QByteArray all;
        for (const auto &w : written)
            all += w;
        return all;
    }

    void showMessage(const MessageBoxRequest &request) override { messages << request; }
    bool confirm(const MessageBoxRequest &request) override
    {
        questions << request;
        return confirmAnswer;
    }
    std::optional<QString> askSaveFileName(const FileDialogRequest &request) override
    {
        saveDialogs << request;
        return nextSaveName;
    }
    std::optional<QString> askOpenFileName(const FileDialogRequest &request) override
    {
        openDialogs << request;
        return nextOpenName;
    }
    void exitProcess(int status) override { exitStatus = status; }
    QRect screenArea() const override { return screen; }
    QString workingDirectory() const override { return workingDir; }
    QString executableDirectory() const override { return exeDir; }
    QString userDataDirectory() const override { return userDir; }
    bool holdWorkingStateFile(const QString &path) override { return !heldElsewhere.contains(path); }
    QStringList availablePorts() override { return ports; }
    QString portDetails(const QString &portName) const override { return details.value(portName); }
    bool openLink(const QString &portName) override
    {
        if (!openSucceeds)
            return false;
        openedPorts << portName;
        m_open = true;
        return true;
    }
    void closeLink() override
    {
        if (m_open)
            ++closes;
        m_open = false;
    }
    bool isLinkOpen() const override { return m_open; }
    QString linkError() const override { return openSucceeds ? QString() : openFailure; }
    bool writeLink(const QByteArray &bytes) override
    {
        if (!writeSucceeds)
            return false;
        written << bytes;
        return true;
    }
    QByteArray readLink(int maxBytes) override
    {
        const QByteArray out = pendingInput.left(maxBytes);
        pendingInput.remove(0, out.size());
        return out;
    }
    qint64 linkQuietMs() const override { return pendingInput.isEmpty() ? quietMs : 0; }

private:
    bool m_open = false;
};

} // namespace ld
