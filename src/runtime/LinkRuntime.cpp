/*
 * Turns port signals and timer ticks into handler calls on the attached form. Each goes through
 * run(), which lets the form handle it, then copies the form's timer states to the real timers and
 * the upload phase to the adapter's delivery mode, and calls the owner's hook last. A handler thus
 * starts or stops a timer by changing the form's state, and the QTimer follows once the handler
 * has returned.
 */
#include "runtime/LinkRuntime.h"

#include "form/MainForm.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"

namespace ld {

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
    , m_probeTimer(namedTimer("probeTimer", this))
    , m_sendTimeoutTimer(namedTimer("sendTimeoutTimer", this))
    , m_autoDownloadTimer(namedTimer("autoDownloadTimer", this))
    , m_statisticsRequestTimer(namedTimer("statisticsRequestTimer", this))
{
    // Started before the connections, because elapsed() has no meaning on a clock that was never
    // started.
    m_clock.start();
    // The inner handlers may dereference m_form without a check, because run() returns early while
    // no form is attached.
    connect(&m_adapter, &LinkPort::bytesArrived, this, [this] { run([this] { receiveChunk(*m_form, nowMs()); }); });
    connect(&m_adapter, &LinkPort::linkLost, this, [this] { run([this] { linkLost(*m_form); }); });
    connect(&m_adapter, &LinkPort::opened, this, [this] { run([this] { linkOpened(*m_form); }); });
    connect(&m_adapter, &LinkPort::notOpened, this, [this] { run([this] { linkNotOpened(*m_form); }); });
    connect(m_probeTimer, &QTimer::timeout, this, [this] { run([this] { probeTick(*m_form); }); });
    connect(m_sendTimeoutTimer, &QTimer::timeout, this, [this] { run([this] { sendTimeoutTick(*m_form, nowMs()); }); });
    connect(m_autoDownloadTimer, &QTimer::timeout, this, [this] { run([this] { autoDownloadTick(*m_form); }); });
    connect(m_statisticsRequestTimer, &QTimer::timeout, this,
            [this] { run([this] { statisticsRequestTick(*m_form); }); });
}

LinkRuntime::~LinkRuntime() = default;

void LinkRuntime::attach(MainForm &form, std::function<void()> afterInput)
{
    // Only the address is kept, so the form must outlive every input. Attaching starts no timer;
    // that waits for the next run() or followTimers().
    m_form = &form;
    m_afterInput = std::move(afterInput);
}

void LinkRuntime::run(const std::function<void()> &handler)
{
    if (!m_form)
        return;
    m_form->runHandler(handler);
    // Both follow before the hook, so the owner sees timers and delivery that already match the
    // form.
    followTimers();
    followExchange();
    if (m_afterInput)
        m_afterInput();
}

void LinkRuntime::followExchange()
{
    if (!m_form)
        return;
    // A reply is one byte and nothing to gather; text comes only outside an exchange.
    m_adapter.setDelivery(m_form->upload.phase == UploadPhase::Idle ? LinkPort::Delivery::Gathered
                                                                    : LinkPort::Delivery::Immediate);
}

void LinkRuntime::followTimers()
{
    if (!m_form)
        return;
    const std::pair<QTimer *, const TimerState *> timers[]
        = {{m_probeTimer, &m_form->probeTimer},
           {m_sendTimeoutTimer, &m_form->sendTimeoutTimer},
           {m_autoDownloadTimer, &m_form->autoDownloadTimer},
           {m_statisticsRequestTimer, &m_form->statisticsRequestTimer}};
    // This runs after every input, so a timer that already matches must be left alone:
    // setInterval() or start() on a running QTimer begins its countdown again. With an input every
    // 400 ms, a 1000 ms timer restarted each time would never fire.
    for (const auto &[timer, state] : timers) {
        if (timer->interval() != state->intervalMs)
            timer->setInterval(state->intervalMs);
        if (state->enabled && !timer->isActive())
            timer->start();
        else if (!state->enabled && timer->isActive())
            timer->stop();
    }
}

} // namespace ld
