#pragma once
// One machine's wins and prizes released over time, as two lines against the
// download time, painted with QPainter: the dates along the bottom, a hollow
// point where the download was incomplete, and the values of the download
// nearest the pointer in a box beside it.
#include <QList>

#include "app/PointedChart.h"

#include "ledger/DownloadTimeline.h"

namespace ld {

class StatisticsTimeChart : public PointedChart {
    Q_OBJECT
public:
    explicit StatisticsTimeChart(QWidget *parent = nullptr);

    void setPoints(const QList<TimelinePoint> &points);
    const QList<TimelinePoint> &points() const { return m_points; }
    // The position in points nearest a point of the plot; -1 for none.
    int pointAt(QPoint point) const;
    // The text of the box shown while the pointer is near point `index`.
    QString hoverText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int itemAt(QPoint point) const override { return pointAt(point); }

private:
    QRect plotArea() const;
    qint64 largestValue() const;
    int xOf(const QDateTime &time, const QRect &plot) const;

    QList<TimelinePoint> m_points;
};

} // namespace ld
