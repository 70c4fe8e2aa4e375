/*
 * Draws two series, wins and released, as lines over a shared time axis. xOf() is the one mapping
 * from time to pixels: the lines, the axis ticks, the pointer lookup and the hover line all use
 * it, so they stay aligned. It takes the first and last entries of m_points as the ends of the
 * axis, so the list has to be in time order. The index found by pointAt() comes back through
 * hovered(), and paintEvent() uses it for the dashed line and the box of values.
 */
#include "app/StatisticsTimeChart.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "app/ChartSeries.h"
#include "link/StatisticsHistory.h"

namespace ld {

using namespace chart_series;

namespace {

// Three times this radius, 9 px, is also the slack beside the plot in pointAt() and the spacing
// below which paintEvent() drops the points of complete downloads.
constexpr int PointRadius = 3;

} // namespace

StatisticsTimeChart::StatisticsTimeChart(QWidget *parent)
    : PointedChart(parent)
{
    setObjectName(QStringLiteral("statisticsTimeChart"));
}

void StatisticsTimeChart::setPoints(const QList<TimelinePoint> &points)
{
    m_points = points;
    itemsChanged();
}

QSize StatisticsTimeChart::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // Room for three date labels, however many points there are: more downloads crowd the lines
    // instead of widening the chart.
    return {fm.horizontalAdvance(QStringLiteral("0000-00-00")) * 3, fm.height() * 4 + 120};
}

QSize StatisticsTimeChart::sizeHint() const
{
    return minimumSizeHint().expandedTo({600, 260});
}

qint64 StatisticsTimeChart::largestValue() const
{
    qint64 most = 0;
    for (const TimelinePoint &p : m_points)
        most = std::max({most, p.wins, p.released});
    return most;
}

// The left margin follows the digits of the largest value, so new points can shift the whole plot.
// Painting and pointAt() both ask here instead of keeping a copy.
QRect StatisticsTimeChart::plotArea() const
{
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QString::number(largestValue())) + 16;
    const int top = fm.height() * 2 + 6;    // the legend
    const int bottom = fm.height() * 2 + 8; // the dates and the axis title
    // Room on the right for half a date label under the last point.
    const int right = fm.horizontalAdvance(QStringLiteral("0000-00-00")) / 2 + 4;
    return QRect(left, top, width() - left - right, height() - top - bottom);
}

// Needs at least one point, since it reads the first and the last; callers check for an empty list
// before they get here. Over a span of 10 days on 500 px, a time 3 days after the first lies 150
// px from the left edge.
int StatisticsTimeChart::xOf(const QDateTime &time, const QRect &plot) const
{
    const qint64 first = m_points.constFirst().time.toMSecsSinceEpoch();
    const qint64 span = m_points.constLast().time.toMSecsSinceEpoch() - first;
    // Without this a single download would divide by zero.
    if (span <= 0)
        return plot.center().x(); // one download, or all at one moment
    return plot.left() + int(double(plot.width()) * double(time.toMSecsSinceEpoch() - first) / double(span));
}

int StatisticsTimeChart::pointAt(QPoint point) const
{
    const QRect plot = plotArea();
    // The slack at the sides lets the pointer catch the first and last points, which sit at the
    // ends of the plot.
    if (m_points.isEmpty() || point.y() < plot.top() || point.y() > plot.bottom()
        || point.x() < plot.left() - PointRadius * 3 || point.x() > plot.right() + PointRadius * 3)
        return -1;
    int nearest = -1;
    int distance = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        // Only the horizontal distance counts, so the pointer need not be near either line, and a
        // lone download is found from anywhere in the plot. Of two equally near points the earlier
        // one stays, because the comparison is strict.
        const int d = std::abs(xOf(m_points.at(i).time, plot) - point.x());
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
    }
    return nearest;
}

QString StatisticsTimeChart::hoverText(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const TimelinePoint &p = m_points.at(index);
    QString text = QStringLiteral("%1\n%2 %3\n%4 %5")
                       .arg(p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), winsName())
                       .arg(p.wins)
                       .arg(releasedName())
                       .arg(p.released);
    // The extra line makes the box taller by itself, as paintEvent() sizes it from the number of
    // lines in this text.
    if (!p.complete)
        text += u'\n' + StatisticsHistory::incompleteMark();
    return text;
}

void StatisticsTimeChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QRect plot = plotArea();
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);

    // Legend: the two lines, and the hollow point where a download was incomplete.
    int x = plot.left();
    // Leaves its own pen and antialiasing set, so callers choose the text pen again before writing
    // the label.
    const auto legendPoint = [&](int at, const QColor &colour, bool filled) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(colour, 2));
        p.setBrush(filled ? colour : base);
        p.drawEllipse(QPoint(at + fm.height() / 2, 6 + fm.height() / 2), PointRadius + 1, PointRadius + 1);
        p.setBrush(Qt::NoBrush);
    };
    for (const auto &[colour, name] : {std::pair{WinsColour, winsName()}, std::pair{ReleasedColour, releasedName()}}) {
        p.setPen(QPen(colour, 2));
        p.drawLine(x, 6 + fm.height() / 2, x + fm.height(), 6 + fm.height() / 2);
        legendPoint(x, colour, true);
        p.setPen(text);
        p.drawText(QPoint(x + fm.height() + 4, 6 + fm.ascent()), name);
        x += fm.height() + 4 + fm.horizontalAdvance(name) + 20;
    }
    // The hollow point is explained only when at least one download in the list is incomplete.
    if (std::any_of(m_points.cbegin(), m_points.cend(), [](const TimelinePoint &t) { return !t.complete; })) {
        legendPoint(x, text, false);
        p.setPen(text);
        p.drawText(QPoint(x + fm.height() + 4, 6 + fm.ascent()), StatisticsHistory::incompleteMark());
    }
    // The legend stands even without points. Past this line xOf() and the first and last points
    // may be used.
    if (m_points.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return;

    // Value axis: 0, half, the largest value.
    p.setRenderHint(QPainter::Antialiasing, false);
    // At least 1, so that downloads with nothing but zeros do not divide by zero in yOf(); the
    // axis then reads 0, 0.5 and 1.
    const qint64 most = std::max<qint64>(1, largestValue());
    for (int step = 0; step <= 2; ++step) {
        const int y = plot.bottom() - plot.height() * step / 2;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(plot.left(), y, plot.right(), y);
        const QString label = QString::number(double(most) * step / 2, 'f', step == 1 && most % 2 ? 1 : 0);
        p.setPen(text);
        p.drawText(QRect(0, y - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   label);
    }

    // Time axis: local midnights, every day or every few days as the labels
    // fit; downloads of a single day are labelled by their own times.
    const auto tick = [&](const QDateTime &at, const QString &label) {
        const int tx = xOf(at, plot);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(tx, plot.bottom(), tx, plot.bottom() + 3);
        p.setPen(text);
        const int w = fm.horizontalAdvance(label) + 4;
        p.drawText(QRect(tx - w / 2, plot.bottom() + 3, w, fm.height()), Qt::AlignCenter, label);
    };
    const QDateTime first = m_points.constFirst().time.toLocalTime();
    const QDateTime last = m_points.constLast().time.toLocalTime();
    // Counts calendar days, not spans of 24 hours: downloads at 23:50 and 00:10 are one day apart
    // and get a tick at the midnight between them.
    const qint64 days = first.date().daysTo(last.date());
    if (days == 0) {
        tick(first, first.toString(QStringLiteral("MM-dd HH:mm")));
        // A single download, or several at one moment, gets one label instead of two on top of
        // each other.
        if (last != first)
            tick(last, last.toString(QStringLiteral("MM-dd HH:mm")));
    } else {
        const int labelWidth = fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 16;
        const qint64 fit = std::max(1, plot.width() / labelWidth);
        qint64 step = 1;
        // Takes the first step whose number of ticks, rounded up, fits. For 30 days with room for
        // 6 labels, steps 1 and 2 give 30 and 15 ticks, and step 7 gives 5 and is taken. If none
        // fits, 365 remains.
        for (qint64 every : {1, 2, 7, 14, 30, 61, 91, 182, 365}) {
            step = every;
            if ((days + every - 1) / every <= fit)
                break;
        }
        // Starts a day late because the first day's midnight comes before the first download
        // unless they coincide, and would fall left of the plot. With 30 days and step 7 the ticks
        // fall on days 1, 8, 15, 22 and 29.
        for (QDate day = first.date().addDays(1); day <= last.date(); day = day.addDays(step))
            tick(day.startOfDay(), day.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Uses the text pen left by the last tick; both branches above draw at least one.
    p.drawText(QRect(plot.left(), plot.bottom() + 3 + fm.height(), plot.width(), fm.height()), Qt::AlignCenter,
               tr("下载时间"));

    // The two lines, their points hollow where the download was incomplete.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Zero lies on the bottom line and the largest value a full plot height above it: with 200 px
    // and a largest value of 50, a value of 20 is 80 px up.
    const auto yOf
        = [&](qint64 value) { return plot.bottom() - int(double(plot.height()) * double(value) / double(most)); };
    for (const auto &[colour, released] : {std::pair{WinsColour, false}, std::pair{ReleasedColour, true}}) {
        QPainterPath line;
        for (int i = 0; i < m_points.size(); ++i) {
            const TimelinePoint &t = m_points.at(i);
            const QPoint at(xOf(t.time, plot), yOf(released ? t.released : t.wins));
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setPen(QPen(colour, 2));
        // On the second pass the brush still holds the colour of the first series' last point, and
        // drawPath() would fill the area under the line with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        // Points only where they stand apart; a year of daily downloads is a line.
        const bool dots = m_points.size() <= 1 || plot.width() / int(m_points.size()) >= PointRadius * 3;
        for (const TimelinePoint &t : m_points) {
            // On 600 px, 60 downloads are 10 px apart and all get points; 70 are 8 px apart and
            // only the incomplete ones do, so that those still stand out.
            if (!dots && t.complete)
                continue;
            // The hollow points are filled with the background colour to cover the line passing
            // beneath them.
            p.setBrush(t.complete ? colour : base);
            p.drawEllipse(QPoint(xOf(t.time, plot), yOf(released ? t.released : t.wins)), PointRadius, PointRadius);
        }
    }
    // Otherwise drawRect() would fill the box below with the last point's colour.
    p.setBrush(Qt::NoBrush);

    // The download nearest the pointer: a line down to its time and its values in a box.
    if (hovered() >= 0) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const int hx = xOf(m_points.at(hovered()).time, plot);
        p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        p.drawLine(hx, plot.top(), hx, plot.bottom());
        const QStringList lines = hoverText(hovered()).split(u'\n');
        int boxWidth = 0;
        for (const QString &line : lines)
            boxWidth = std::max(boxWidth, fm.horizontalAdvance(line));
        QRect box(0, 0, boxWidth + 12, fm.height() * int(lines.size()) + 8);
        // Right of the dashed line first, then left of it if the box would cross the right edge.
        // The left edge is held last, so the start of each text line stays visible.
        box.moveTopLeft({hx + 10, plot.top() + 4});
        if (box.right() > width() - 2)
            box.moveRight(hx - 10);
        box.moveLeft(std::max(2, box.left()));
        p.fillRect(box, palette().color(QPalette::ToolTipBase));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ToolTipText));
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPoint(box.left() + 6, box.top() + 4 + fm.ascent() + i * fm.height()), lines.at(i));
    }
}

} // namespace ld
