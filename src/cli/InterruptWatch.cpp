#include "cli/InterruptWatch.h"

#include <atomic>
#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ld {

namespace {

// Set from the signal handler (or, on Windows, the console's control thread):
// a lock-free atomic is all such a handler may touch.
std::atomic<int> interruptCount{0};
static_assert(std::atomic<int>::is_always_lock_free);

#ifdef Q_OS_WIN
BOOL WINAPI onConsoleControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    // The second one falls through to the default handler, which ends the process.
    return interruptCount.fetch_add(1) == 0 ? TRUE : FALSE;
}
#else
void onSigint(int)
{
    interruptCount.fetch_add(1);
    std::signal(SIGINT, SIG_DFL);
}
#endif

} // namespace

InterruptWatch::InterruptWatch(QObject *parent)
    : QObject(parent)
{
    interruptCount = 0;
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
    std::signal(SIGINT, onSigint);
#endif
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (interruptCount.load() > 0) {
            m_poll.stop();
            emit interrupted();
        }
    });
    m_poll.start();
}

InterruptWatch::~InterruptWatch()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
#else
    std::signal(SIGINT, SIG_DFL);
#endif
}

} // namespace ld
