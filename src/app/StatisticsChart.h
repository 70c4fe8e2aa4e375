#pragma once
// Wins and prizes released per lane as paired bars, painted with QPainter. At
// a hundred lanes each lane keeps a width a pointer can find: the chart asks
// for that width and sits in a scroll area. The value under the pointer is
// written in a box beside it.
#include <QList>
#include <QWidget>

#include "link/StatisticsSnapshot.h"

namespace ld {

class StatisticsChart : public QWidget {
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
    // The chart as a PNG file's bytes, at its present size, under a line
    // that says what it shows (also kept as the picture's description).
    QByteArray png(const QString &caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect plotArea() const;
    qint64 largestValue() const;

    QList<StatisticsRow> m_rows;
    int m_hover = -1;
    QString m_mark;
};

} // namespace ld
