#pragma once
// Turns Ctrl-C into a signal on the event loop, so that every exchange can end
// cleanly (ports closed) before the tool exits with 130. A second Ctrl-C while
// that runs ends the process the usual way.
#include <QObject>
#include <QTimer>

namespace ld {

class InterruptWatch : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

signals:
    void interrupted();

private:
    QTimer m_poll;
};

} // namespace ld
