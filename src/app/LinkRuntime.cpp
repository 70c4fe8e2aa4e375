/*
 * Turns serial link events and timer ticks into calls of the core's handlers. Each goes through
 * run(), which lets the form run the handler, brings the three timers in line with the form's
 * state and then calls the callback given to attach(). Until attach() has been called, events are
 * dropped.
 */
#include "app/LinkRuntime.h"

#include "form/MainForm.h"
#include "link/MonitoringPanel.h"
#include "link/UploadExchange.h"

namespace {

QTimer *namedTimer(const char *name, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    return timer;
}

} // namespace

LinkRuntime::LinkRuntime(QObject *parent)
    : QObject(parent)
    , m_timer1(namedTimer("Timer1", this))
    , m_timer5(namedTimer("Timer5", this))
    , m_timer3(namedTimer("Timer3", this))
{
    m_clock.start();
    // The inner lambda dereferences m_form only when run() calls it, after the null check.
    connect(&m_adapter, &SerialLinkAdapter::bytesArrived, this,
            [this] { run([this] { ReceiveChunk(*m_form, nowMs()); }); });
    connect(&m_adapter, &SerialLinkAdapter::linkLost, this, [this] { run([this] { LinkLost(*m_form); }); });
    connect(m_timer1, &QTimer::timeout, this, [this] { run([this] { Timer1Timer(*m_form); }); });
    connect(m_timer5, &QTimer::timeout, this, [this] { run([this] { Timer5Timer(*m_form, nowMs()); }); });
    connect(m_timer3, &QTimer::timeout, this, [this] { run([this] { Timer3Timer(*m_form); }); });
}

LinkRuntime::~LinkRuntime() = default;

void LinkRuntime::attach(MainForm &form, std::function<void()> afterInput)
{
    m_form = &form;
    m_afterInput = std::move(afterInput);
}

void LinkRuntime::run(const std::function<void()> &handler)
{
    if (!m_form)
        return;
    m_form->runHandler(handler);
    followTimers();
    if (m_afterInput)
        m_afterInput();
}

void LinkRuntime::followTimers()
{
    if (!m_form)
        return;
    const std::pair<QTimer *, const TimerState *> timers[]
        = {{m_timer1, &m_form->Timer1}, {m_timer5, &m_form->Timer5}, {m_timer3, &m_form->Timer3}};
    for (const auto &[timer, state] : timers) {
        // Setting the interval of a running timer, or starting it again, restarts its countdown.
        // Both are therefore done only on a difference; otherwise frequent link events could keep
        // putting off a tick.
        if (timer->interval() != state->intervalMs)
            timer->setInterval(state->intervalMs);
        if (state->enabled && !timer->isActive())
            timer->start();
        else if (!state->enabled && timer->isActive())
            timer->stop();
    }
}
