#pragma once
// What runs a form's link in real time: the port (serial or network), the form's timers
// and a steady clock, with every link event handled on the event loop through
// the same path as an operator's action (MainForm::runHandler, then the timers
// follow the state, then the owner's after-input hook). The window, the
// command-line tool, the end-to-end tests and the upload benchmark all run
// their link through this one class.
#include <functional>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "runtime/LinkAdapter.h"

namespace ld {

class MainForm;

class LinkRuntime : public QObject {
    Q_OBJECT
public:
    explicit LinkRuntime(QObject *parent = nullptr);
    ~LinkRuntime() override;

    LinkAdapter &adapter() { return m_adapter; }
    const LinkAdapter &adapter() const { return m_adapter; }

    // The form whose link this is, and what to do after every input it handled
    // (the window syncs its widgets there). Link events are dropped until then.
    void attach(MainForm &form, std::function<void()> afterInput = {});
    void setAfterInput(std::function<void()> afterInput) { m_afterInput = std::move(afterInput); }

    // Runs a handler on the form: errors end it with a message, as for every
    // operator action; then the timers follow the form's state.
    void run(const std::function<void()> &handler);

    // Milliseconds on a steady clock: setting the system clock mid-upload
    // must not stretch or cut the send time-out.
    qint64 nowMs() const { return m_clock.elapsed(); }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    // Brings the timers in line with the form's timer states.
    void followTimers();
    // Brings the adapter's delivery in line with the exchange's phase.
    void followExchange();

private:
    LinkAdapter m_adapter;
    // Children named after the form's timers, so that a test can watch them.
    QTimer *m_probeTimer, *m_sendTimeoutTimer, *m_autoDownloadTimer, *m_statisticsRequestTimer;
    QElapsedTimer m_clock;
    MainForm *m_form = nullptr;
    std::function<void()> m_afterInput;
};

} // namespace ld
