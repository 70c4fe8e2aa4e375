/*
 * Draws one pair of bars per row, values[1] beside values[4], scaled to the largest of those
 * values in the list. Painting and pointer lookup both start from plotArea() and the same
 * fractional lane width, so a change to the geometry must reach paintEvent() and rowAt() alike.
 * The rows decide the minimum width as well as the picture. The index under the pointer comes back
 * through hovered(), and paintEvent() turns it into a shaded lane and a box filled from
 * hoverText().
 */
#include "app/StatisticsChart.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/ChartSeries.h"
#include "link/StatisticsHistory.h"

namespace ld {

using namespace chart_series;

namespace {

constexpr int MinLaneWidth = 9; // two bars of 3 px and a gap: still a target for the pointer
// The colour of the problems above the table.
const QColor MarkColour(176, 0, 0);

} // namespace

StatisticsChart::StatisticsChart(QWidget *parent)
    : PointedChart(parent)
{
    setObjectName(QStringLiteral("statisticsChart"));
}

// The row count and the digits of the largest value feed the size hints, so a new list can change
// the size the chart asks for, not just its picture.
void StatisticsChart::setRows(const QList<StatisticsRow> &rows)
{
    m_rows = rows;
    itemsChanged();
}

QSize StatisticsChart::minimumSizeHint() const
{
    // The same left margin and the same 12 px on the right as in plotArea(), so at this width the
    // plot is exactly MinLaneWidth per row: 100 rows give 900 px. Change both places together.
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QString::number(largestValue())) + 16;
    return {left + 12 + int(m_rows.size()) * MinLaneWidth, fm.height() * 4 + 120};
}

QSize StatisticsChart::sizeHint() const
{
    return minimumSizeHint().expandedTo({600, 260});
}

qint64 StatisticsChart::largestValue() const
{
    // Starting from 0 makes an empty list answer 0, which the margins can still measure as one
    // digit.
    qint64 most = 0;
    for (const StatisticsRow &row : m_rows)
        most = std::max({most, row.values[1], row.values[4]});
    return most;
}

QRect StatisticsChart::plotArea() const
{
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QString::number(largestValue())) + 16;
    const int top = fm.height() * 2 + 6;    // the legend
    const int bottom = fm.height() * 2 + 8; // the lane numbers and the axis title
    return QRect(left, top, width() - left - 12, height() - top - bottom);
}

int StatisticsChart::rowAt(QPoint point) const
{
    const QRect plot = plotArea();
    // A plot without width or height has right() below left() or bottom() below top(), so every
    // point is turned away here and the division below never sees zero rows or a zero width.
    if (m_rows.isEmpty() || point.x() < plot.left() || point.x() > plot.right() || point.y() < plot.top()
        || point.y() > plot.bottom())
        return -1;
    const double laneWidth = double(plot.width()) / double(m_rows.size());
    // With 100 rows on 900 px a lane is 9 px wide, so an offset of 20 px gives row 2. The clamp
    // keeps a rounding error at the right edge from giving an index past the last row.
    return std::clamp(int((point.x() - plot.left()) / laneWidth), 0, int(m_rows.size()) - 1);
}

QString StatisticsChart::hoverText(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const StatisticsRow &row = m_rows.at(index);
    return QStringLiteral("%1 %2\n%3 %4\n%5 %6")
        .arg(StatisticsHistory::tableColumns().at(0))
        .arg(row.lane())
        .arg(winsName())
        .arg(row.values[1])
        .arg(releasedName())
        .arg(row.values[4]);
}

void StatisticsChart::setMark(const QString &mark)
{
    // The mark plays no part in the size hints or the plot area, so a repaint is enough.
    m_mark = mark;
    update();
}

void StatisticsChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const QRect plot = plotArea();
    const QColor text = palette().color(QPalette::Text);

    // Legend.
    int x = plot.left();
    for (const auto &[colour, name] : {std::pair{WinsColour, winsName()}, std::pair{ReleasedColour, releasedName()}}) {
        p.fillRect(QRect(x, 6, fm.height(), fm.height()), colour);
        p.setPen(text);
        p.drawText(QPoint(x + fm.height() + 4, 6 + fm.ascent()), name);
        x += fm.height() + 4 + fm.horizontalAdvance(name) + 20;
    }
    if (!m_mark.isEmpty()) {
        p.setPen(MarkColour);
        p.drawText(QPoint(x, 6 + fm.ascent()), m_mark);
    }
    // The legend and the mark are already painted, so they show even without rows. Everything
    // below divides by the row count or the lane width.
    if (m_rows.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return;

    // Value axis: 0, half, the largest value.
    const qint64 most = std::max<qint64>(1, largestValue());
    p.setPen(palette().color(QPalette::Mid));
    for (int step = 0; step <= 2; ++step) {
        const int y = plot.bottom() - plot.height() * step / 2;
        p.drawLine(plot.left(), y, plot.right(), y);
        // Half of an odd largest value is no whole number: 2.5, not 2.
        const QString label = QString::number(double(most) * step / 2, 'f', step == 1 && most % 2 ? 1 : 0);
        p.setPen(text);
        p.drawText(QRect(0, y - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   label);
        p.setPen(palette().color(QPalette::Mid));
    }

    // Bars, and a lane number where there is room for it.
    const double laneWidth = double(plot.width()) / double(m_rows.size());
    // Lane numbers are thinned to every 1, 2, 5 or 10. With 30 px labels on 9 px lanes, 30 / 9
    // rounds up to 4, so every fifth lane is numbered.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("100")) + 6;
    const int labelEvery = std::max(1, int(std::ceil(labelWidth / laneWidth)));
    const int every = labelEvery <= 1 ? 1 : labelEvery <= 2 ? 2 : labelEvery <= 5 ? 5 : 10;
    for (int i = 0; i < m_rows.size(); ++i) {
        const StatisticsRow &row = m_rows.at(i);
        // Both edges are computed from the index rather than by adding up whole widths, so lanes
        // meet without gaps and rounding does not pile up: at 9.5 px the first lanes span 0 to 9
        // and 9 to 19.
        const int left = plot.left() + int(i * laneWidth);
        const int right = plot.left() + int((i + 1) * laneWidth);
        // Painted before the bars, which would otherwise be hidden under the shading.
        if (i == hovered())
            p.fillRect(QRect(left, plot.top(), right - left, plot.height()), palette().color(QPalette::AlternateBase));
        const int barWidth = std::max(1, (right - left - 2) / 2);
        const auto bar = [&](int at, qint64 value, const QColor &colour) {
            // A QRect includes its bottom row of pixels, hence the + 1: a bar of height h ends on
            // plot.bottom(), and a height of 0 paints nothing.
            const int h = int(double(plot.height()) * double(value) / double(most));
            p.fillRect(QRect(at, plot.bottom() - h + 1, barWidth, h), colour);
        };
        bar(left + 1, row.values[1], WinsColour);
        bar(left + 1 + barWidth, row.values[4], ReleasedColour);
        // The test is on the lane's own number, not its position, so the labels stay on round
        // numbers when the rows skip lanes. The first row is labelled whatever its number.
        if (row.lane() % every == 0 || every == 1 || i == 0) {
            p.setPen(text);
            const int centre = (left + right) / 2;
            p.drawText(QRect(centre - labelWidth / 2, plot.bottom() + 3, labelWidth, fm.height()), Qt::AlignCenter,
                       QString::number(row.lane()));
        }
    }
    p.setPen(text);
    p.drawText(QRect(plot.left(), plot.bottom() + 3 + fm.height(), plot.width(), fm.height()), Qt::AlignCenter,
               StatisticsHistory::tableColumns().at(0));

    // The values under the pointer, in a box kept inside the chart.
    if (hovered() >= 0) {
        const QStringList lines = hoverText(hovered()).split(u'\n');
        int boxWidth = 0;
        for (const QString &line : lines)
            boxWidth = std::max(boxWidth, fm.horizontalAdvance(line));
        QRect box(0, 0, boxWidth + 12, fm.height() * int(lines.size()) + 8);
        const int centre = plot.left() + int((hovered() + 0.5) * laneWidth);
        // The box goes right of the lane's centre, flips to the left when it would cross the right
        // edge, and is last held 2 px from the left edge, which wins in a narrow chart.
        box.moveTopLeft({centre + 10, plot.top() + 4});
        if (box.right() > width() - 2)
            box.moveRight(centre - 10);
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
