#include "cli/InterruptWatch.h"

#include <atomic>
#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ld {

namespace {

// The exit status of the first request to stop, 0 while none. Set from the
// signal handler (or, on Windows, the console's control thread): a lock-free
// atomic is all such a handler may touch.
std::atomic<int> stopStatus{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int ByConvention = 128; // exit status of a process ended by signal n: 128 + n

#ifdef Q_OS_WIN
BOOL WINAPI onConsoleControl(DWORD type)
{
    int status = 0;
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        status = ByConvention + SIGINT;
        break;
    case CTRL_CLOSE_EVENT: // the console window goes, as a terminal hangs up
        status = ByConvention + 1;
        break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        status = ByConvention + SIGTERM;
        break;
    default:
        return FALSE;
    }
    int none = 0;
    const bool first = stopStatus.compare_exchange_strong(none, status);
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        // The second one falls through to the default handler, which ends the process.
        return first ? TRUE : FALSE;
    }
    // The system ends the process as soon as this returns: wait here while
    // the main thread closes the ports and returns from main, which ends it
    // with our status, or until the system's grace period runs out.
    Sleep(INFINITE);
    return TRUE;
}
#else
constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signal)
{
    int none = 0;
    stopStatus.compare_exchange_strong(none, ByConvention + signal);
    std::signal(signal, SIG_DFL);
}
#endif

} // namespace

InterruptWatch::InterruptWatch(QObject *parent)
    : QObject(parent)
{
    stopStatus = 0;
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
    for (int i = 0; i < 3; ++i) {
        m_previous[i] = std::signal(WatchedSignals[i], onSignal);
        // A signal ignored when we were started (nohup, a background job)
        // stays ignored.
        if (m_previous[i] == SIG_IGN)
            std::signal(WatchedSignals[i], SIG_IGN);
    }
#endif
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (const int status = stopStatus.load()) {
            m_poll.stop();
            emit interrupted(status);
        }
    });
    m_poll.start();
}

InterruptWatch::~InterruptWatch()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
    for (int i = 0; i < 3; ++i)
        std::signal(WatchedSignals[i], m_previous[i] == SIG_IGN ? SIG_IGN : SIG_DFL);
#endif
}

} // namespace ld
