#pragma once
// The core's upload exchange on the link runtime the window uses (the real
// adapter, timers and clock), without the window: recording effects that keep
// every message and every byte that crossed the line.
#include <QList>
#include <QObject>

#include "app/LinkRuntime.h"
#include "form/Effects.h"
#include "form/MainForm.h"

class LinkDriver : public QObject, public Effects {
    Q_OBJECT
public:
    // One byte sequence that crossed the line, as the tool saw it.
    struct Traffic {
        qint64 atNs;
        bool outgoing;
        QByteArray bytes;
    };

    LinkDriver();

    QList<MessageBoxRequest> messages;
    QList<Traffic> traffic;
    // Called after every input has been handled.
    std::function<void()> afterInput;

    qint64 nowMs() const { return m_runtime.nowMs(); }
    qint64 nowNs() const { return m_runtime.nowNs(); }
    // Inputs the operator gives.
    void click();    // "发送设置"
    void probeNow(); // the probe tick, without waiting the second for it
    void run(void (*handler)(MainForm &));

    // Effects.
    void showMessage(const MessageBoxRequest &request) override { messages << request; }
    std::optional<QString> askSaveFileName(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> askOpenFileName(const FileDialogRequest &) override { return std::nullopt; }
    void exitProcess(int) override { }
    QSize screenSize() const override { return {1920, 1080}; }
    QString workingDirectory() const override { return QStringLiteral("."); }
    QString executableDirectory() const override { return QStringLiteral("."); }
    QStringList availablePorts() override { return link().availablePorts(); }
    bool openLink(const QString &portName) override { return link().open(portName); }
    void closeLink() override { link().close(); }
    bool isLinkOpen() const override { return m_runtime.adapter().isOpen(); }
    bool writeLink(const QByteArray &bytes) override;
    QByteArray readLink(int maxBytes) override;

    SerialLinkAdapter &link() { return m_runtime.adapter(); }
    LinkRuntime &runtime() { return m_runtime; }

private:
    LinkRuntime m_runtime;

public:
    MainForm form{*this};
};
