#include "LinkDriver.h"

#include "link/MonitoringPanel.h"
#include "link/UploadExchange.h"

namespace {

void follow(const TimerState &state, QTimer &timer)
{
    if (state.enabled && !timer.isActive())
        timer.start(state.intervalMs);
    else if (!state.enabled && timer.isActive())
        timer.stop();
}

} // namespace

LinkDriver::LinkDriver()
{
    m_clock.start();
    connect(&m_link, &SerialLinkAdapter::bytesArrived, this, [this] {
        ReceiveChunk(form, nowMs());
        handled();
    });
    connect(&m_link, &SerialLinkAdapter::linkLost, this, [this] {
        LinkLost(form);
        handled();
    });
    connect(&m_timer1, &QTimer::timeout, this, [this] { run(Timer1Timer); });
    connect(&m_timer5, &QTimer::timeout, this, [this] {
        Timer5Timer(form, nowMs());
        handled();
    });
    connect(&m_timer3, &QTimer::timeout, this, [this] { run(Timer3Timer); });
}

void LinkDriver::click()
{
    run(StartUpload);
}

void LinkDriver::probeNow()
{
    run(Timer1Timer);
}

void LinkDriver::run(void (*handler)(MainForm &))
{
    form.runHandler([this, handler] { handler(form); });
    handled();
}

bool LinkDriver::writeLink(const QByteArray &bytes)
{
    const bool ok = m_link.write(bytes);
    if (ok)
        traffic << Traffic{nowNs(), true, bytes};
    return ok;
}

QByteArray LinkDriver::readLink(int maxBytes)
{
    const QByteArray bytes = m_link.read(maxBytes);
    if (!bytes.isEmpty())
        traffic << Traffic{nowNs(), false, bytes};
    return bytes;
}

void LinkDriver::handled()
{
    follow(form.Timer1, m_timer1);
    follow(form.Timer5, m_timer5);
    follow(form.Timer3, m_timer3);
    if (afterInput)
        afterInput();
}
