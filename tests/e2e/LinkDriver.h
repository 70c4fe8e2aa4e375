#pragma once
// Runs the core's upload exchange with real timers and the real serial adapter,
// without the main window: what the window does for the link, and nothing else.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include "app/SerialLinkAdapter.h"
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

    MainForm form{*this};
    QList<MessageBoxRequest> messages;
    QList<Traffic> traffic;
    // Called after every input has been handled.
    std::function<void()> afterInput;

    qint64 nowMs() const { return m_clock.elapsed(); }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }
    // Inputs the operator gives.
    void click(); // "发送设置"
    void probeNow(); // the probe tick, without waiting the second for it
    void run(void (*handler)(MainForm &));

    // Effects.
    void showMessage(const MessageBoxRequest &request) override { messages << request; }
    std::optional<QString> askSaveFileName(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> askOpenFileName(const FileDialogRequest &) override { return std::nullopt; }
    void exitProcess(int) override {}
    QSize screenSize() const override { return {1920, 1080}; }
    QString workingDirectory() const override { return QStringLiteral("."); }
    QString executableDirectory() const override { return QStringLiteral("."); }
    QStringList availablePorts() override { return m_link.availablePorts(); }
    bool openLink(const QString &portName) override { return m_link.open(portName); }
    void closeLink() override { m_link.close(); }
    bool isLinkOpen() const override { return m_link.isOpen(); }
    bool writeLink(const QByteArray &bytes) override;
    QByteArray readLink(int maxBytes) override;

    SerialLinkAdapter &link() { return m_link; }

private:
    void handled();

    SerialLinkAdapter m_link;
    QTimer m_timer1, m_timer5, m_timer3;
    QElapsedTimer m_clock;
};
