#include "cli/Console.h"

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ld {

namespace Console {

void prepare()
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
    // The frame goes to standard output byte for byte: no CR added before LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

namespace {

// The first failure of a write to standard output; empty while none.
QString outFailure;

void noteOutFailure()
{
    if (outFailure.isEmpty())
        outFailure = qt_error_string(errno);
}

} // namespace

void outBytes(const QByteArray &bytes)
{
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        noteOutFailure();
}

QString finishOut()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        noteOutFailure();
    return outFailure;
}

void out(const QString &text)
{
    outBytes(text.toUtf8());
}

void err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool errIsTerminal()
{
#ifdef Q_OS_WIN
    if (!_isatty(_fileno(stderr)))
        return false;
    // Progress bars redraw with escape sequences, which older consoles print raw.
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode))
        return false;
    return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

} // namespace Console

} // namespace ld
