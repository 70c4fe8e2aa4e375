#pragma once
// Wins and prizes released per lane as paired bars, painted with QPainter. At
// a hundred lanes each lane keeps a width a pointer can find: the chart asks
// for that width and sits in a scroll area. The value under the pointer is
// written in a box beside it.
#include <QList>

#include "app/PointedChart.h"

#include "link/StatisticsSnapshot.h"

namespace ld {

class StatisticsChart : public PointedChart {
    Q_OBJECT
public:
    explicit StatisticsChart(QWidget *parent = nullptr);

    void setRows(const QList<StatisticsRow> &rows);
    // A word written beside the legend, in the picture too: that the rows
    // are not the whole download. Empty for none.
    void setMark(const QString &mark);
    const QString &mark() const { return m_mark; }
    // The position in rows under a point; -1 for none.
    int rowAt(QPoint point) const;
    // The text of the box shown while the pointer is over row `index`.
    QString hoverText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int itemAt(QPoint point) const override { return rowAt(point); }

private:
    QRect plotArea() const;
    qint64 largestValue() const;

    QList<StatisticsRow> m_rows;
    QString m_mark;
};

} // namespace ld
