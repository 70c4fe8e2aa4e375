/*
 * Grabs the chart as a pixmap, paints it under a caption band on a new image and encodes that as
 * PNG in memory.
 */
#include "app/ChartPicture.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ld {

QByteArray captionedPng(QWidget &chart, const QString &caption)
{
    // grab() lays the chart out first: a window never shown gets its size only then.
    const QPixmap drawn = chart.grab();
    const QFontMetrics fm(chart.font());
    const int band = fm.height() + 12;
    const QSizeF chartSize = drawn.deviceIndependentSize();
    // A caption wider than the chart widens the picture: chart 300, text 400 gives 424, with 12
    // free on either side.
    const QSize size(std::max(int(chartSize.width()), fm.horizontalAdvance(caption) + 24),
                     int(chartSize.height()) + band);
    const qreal ratio = drawn.devicePixelRatio();
    // Allocated in device pixels, painted in logical units: at ratio 2, 400x300 becomes 800x600
    // pixels.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(chart.palette().color(QPalette::Base));
    {
        // The block ends the painter before the image is saved.
        QPainter p(&image);
        p.setFont(chart.font());
        p.setPen(chart.palette().color(QPalette::Text));
        p.drawText(QRect(12, 0, size.width() - 24, band), Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.drawPixmap(QPoint(0, band), drawn);
    }
    image.setText(QStringLiteral("Description"), caption);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace ld
