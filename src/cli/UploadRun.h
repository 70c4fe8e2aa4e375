#pragma once
// The window's upload exchange on several ports at once: one headless window
// per port, all on the one event loop, each port with its own outcome.
#include <functional>
#include <memory>
#include <vector>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include "cli/UploadOutcome.h"

namespace ld {

class HeadlessHost;

struct PortUpload {
    QString port;
    UploadOutcome outcome = UploadOutcome::Running;
    QString modelFound = QStringLiteral("-"); // what the controller named itself
    QString status;                           // the window's status line
    QString detail;                           // the system's reason, or the field that did not convert
    int progress = 0;                         // the window's progress bar, 0..100
    qint64 elapsedMs = 0;                     // from the start to the outcome
    qint64 clickedMs = 0;                     // from the start to this port's port open and first probe
    int interruptStatus = 0;                  // when interrupted: the signal's status (130, 143, 129)
    QString model;                            // the model chosen in the window, as files name it
    QByteArray frame;                         // the settings frame the exchange sent from

    // The port's exit status: an interrupted one's is the signal's.
    int exitStatus() const;
};

class UploadRun : public QObject {
    Q_OBJECT
public:
    // prepare starts each port's window and brings it to what the operator
    // would have on screen before the click (the document read, the model chosen).
    UploadRun(const QStringList &ports, std::function<void(HeadlessHost &)> prepare, QObject *parent = nullptr);
    ~UploadRun() override;

    // Builds every port's window and brings it to what prepare asks. start()
    // does this first when it has not been done.
    void prepare();
    // Clicks the send button in every window, and sends each first probe at once
    // rather than a second later.
    void start();
    // Ends every exchange still running and closes its port; exitCode() is
    // then exitStatus (130 for Ctrl-C, 143 for SIGTERM, ...).
    void interrupt(int exitStatus = ExitInterrupted);

    bool isFinished() const { return m_finished; }
    const QList<PortUpload> &ports() const { return m_ports; }
    // The interrupt's status after one; else that of the first port that did
    // not succeed.
    int exitCode() const;

signals:
    void changed(int index);
    void messageShown(int index, const QString &text);
    void finished();

private:
    void observe(int index);
    void finishIfDone();

    QList<PortUpload> m_ports;
    std::vector<std::unique_ptr<HeadlessHost>> m_forms;
    std::function<void(HeadlessHost &)> m_prepare;
    QElapsedTimer m_clock;
    int m_interruptStatus = 0;
    bool m_started = false;
    bool m_finished = false;
};

// The models a reply code names, as the summary shows them.
QString foundModelName(const QString &replyCode);

} // namespace ld
