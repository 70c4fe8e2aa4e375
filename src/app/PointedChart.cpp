#include "app/PointedChart.h"

#include <QMouseEvent>

#include "app/ChartPicture.h"

namespace ld {

// Followed without a button held, on the base colour like a view.
PointedChart::PointedChart(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QByteArray PointedChart::png(const QString &caption)
{
    const int hover = m_hover;
    m_hover = -1; // the picture shows the chart, not the pointer
    const QByteArray bytes = captionedPng(*this, caption);
    m_hover = hover;
    return bytes;
}

void PointedChart::mouseMoveEvent(QMouseEvent *event)
{
    const int at = itemAt(event->position().toPoint());
    if (at != m_hover) {
        m_hover = at;
        update();
    }
}

void PointedChart::leaveEvent(QEvent *)
{
    m_hover = -1;
    update();
}

} // namespace ld
