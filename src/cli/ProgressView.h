#pragma once
// Upload progress on standard error: on a terminal one bar per port, redrawn
// in place; otherwise one plain line whenever a port's status changes.
#include <QList>
#include <QPair>
#include <QStringList>

#include "cli/UploadRun.h"

namespace ld {

class ProgressView {
public:
    ProgressView(const QStringList &ports, bool terminal);

    void update(int index, const PortUpload &state);
    void message(int index, const QString &text);
    // The last drawing; messages held back while the bars were drawn follow.
    void finish();

    static QString bar(int percent, int width);

private:
    QString line(int index) const;
    void redraw();

    bool m_terminal;
    bool m_drawn = false;
    int m_portWidth = 0;
    QList<PortUpload> m_states;
    QStringList m_lastStatus;
    QList<QPair<int, QString>> m_heldMessages; // port, text
};

} // namespace ld
