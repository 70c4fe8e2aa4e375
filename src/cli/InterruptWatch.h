#pragma once
// Turns Ctrl-C, and a request to stop from outside (SIGTERM from a service
// manager or `timeout`, SIGHUP when the terminal goes; on Windows the console
// closing, logoff and shutdown), into a signal on the event loop, so that
// every exchange can end cleanly (ports closed, the summary printed) before
// the tool exits with the conventional status, 128 plus the signal's number.
// A second one of the same kind while that runs ends the process the usual way.
#include <QObject>
#include <QTimer>

namespace ld {

class InterruptWatch : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

signals:
    // exitStatus: 130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP.
    void interrupted(int exitStatus);

private:
    QTimer m_poll;
#ifndef Q_OS_WIN
    void (*m_previous[3])(int) = {};
#endif
};

} // namespace ld
