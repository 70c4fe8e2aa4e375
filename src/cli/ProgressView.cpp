/*
 * Shows the state of several uploads, keeping one slot per port in lists that share the
 * constructor's order, so an index must lie within the ports given there. On a terminal each
 * update repaints the block of bars, and messages wait until finish(); elsewhere both are written
 * at once, a status only when it differs from the last one remembered. finish() belongs at the
 * end, since it releases the held messages.
 */
#include "cli/ProgressView.h"

#include "cli/Console.h"

namespace ld {

namespace {

constexpr int BarWidth = 24;
constexpr int StatusWidth = 40;

QString oneLine(QString text)
{
    // The pair goes first; replacing the line feed alone would leave a carriage return, which
    // sends a terminal's cursor back to the start of the line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    text.replace(u'\n', QStringLiteral(" / "));
    return text.trimmed();
}

} // namespace

ProgressView::ProgressView(const QStringList &ports, bool terminal)
    : m_terminal(terminal)
{
    for (const QString &port : ports) {
        PortUpload p;
        p.port = port;
        m_states << p;
        m_lastStatus << QString();
        m_portWidth = qMax(m_portWidth, int(port.size()));
    }
}

QString ProgressView::bar(int percent, int width)
{
    // The division rounds down, so 99 percent of 24 cells fills 23. Values out of range are
    // clamped for the bar, but not for the figure beside it.
    const int filled = qBound(0, percent, 100) * width / 100;
    return u'[' + QString(filled, u'#') + QString(width - filled, u'-') + u']';
}

QString ProgressView::line(int index) const
{
    const PortUpload &p = m_states.at(index);
    QString status = oneLine(p.status);
    if (p.outcome != UploadOutcome::Running)
        status = describe(p.outcome) + QStringLiteral(": ") + status;
    if (status.size() > StatusWidth)
        status = status.left(StatusWidth - 3) + QStringLiteral("...");
    return QStringLiteral("%1 %2 %3%  %4")
        .arg(p.port.leftJustified(m_portWidth), bar(p.progress, BarWidth))
        .arg(p.progress, 3)
        .arg(status);
}

void ProgressView::redraw()
{
    QString text;
    // From the second drawing on, the cursor first climbs one row per port. Nothing else may write
    // in between, or the bars land on the wrong rows.
    if (m_drawn)
        text += QStringLiteral("\x1b[%1A").arg(m_states.size());
    for (int i = 0; i < m_states.size(); ++i)
        text += QStringLiteral("\r\x1b[2K") + line(i) + u'\n';
    m_drawn = true;
    Console::err(text);
}

void ProgressView::update(int index, const PortUpload &state)
{
    m_states[index] = state;
    if (m_terminal) {
        redraw();
        return;
    }
    const QString status = oneLine(state.status);
    // An empty status is not remembered, so the same text coming after it is not printed twice.
    if (status != m_lastStatus.at(index) && !status.isEmpty()) {
        m_lastStatus[index] = status;
        Console::err(QStringLiteral("%1: %2\n").arg(state.port, status));
    }
    if (state.outcome != UploadOutcome::Running)
        Console::err(QStringLiteral("%1: %2\n").arg(state.port, describe(state.outcome)));
}

void ProgressView::message(int index, const QString &text)
{
    const QString line = oneLine(text);
    const QString entry = QStringLiteral("%1: %2\n").arg(m_states.at(index).port, line);
    // The window often puts the same text in its status line next.
    m_lastStatus[index] = line;
    if (m_terminal)
        m_heldMessages << QPair<int, QString>(index, line);
    else
        Console::err(entry);
}

void ProgressView::finish()
{
    if (m_terminal)
        redraw();
    // The bars show each port's last status; a message that says no more is not repeated.
    for (const auto &[index, line] : std::as_const(m_heldMessages)) {
        if (line != oneLine(m_states.at(index).status))
            Console::err(QStringLiteral("%1: %2\n").arg(m_states.at(index).port, line));
    }
    m_heldMessages.clear();
}

} // namespace ld
