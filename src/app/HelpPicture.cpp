/*
 * The renderer parses the SVG once, at construction; each paint draws it afresh, so a resize needs
 * no extra handling.
 */
#include "app/HelpPicture.h"

#include <QPainter>

namespace ld {

HelpPicture::HelpPicture(const QString &resource, QWidget *parent)
    : QWidget(parent)
    , m_resource(resource)
    , m_renderer(resource)
{
}

void HelpPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    m_renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(m_renderer.defaultSize())));
}

} // namespace ld
