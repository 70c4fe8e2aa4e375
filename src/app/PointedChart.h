#pragma once
// A chart whose item under the pointer is shown in a box beside it, and which
// can be written out as a captioned picture without that box.
#include <QByteArray>
#include <QWidget>

namespace ld {

class PointedChart : public QWidget {
    Q_OBJECT
public:
    explicit PointedChart(QWidget *parent = nullptr);

    // The chart as a PNG file's bytes, at its present size, under a line
    // that says what it shows (also kept as the picture's description).
    QByteArray png(const QString &caption);

protected:
    // The item under a point of the chart; -1 for none.
    virtual int itemAt(QPoint point) const = 0;
    int hovered() const { return m_hover; }
    // After the items changed: none is under the pointer until it moves, and
    // the chart's size and picture follow the new items.
    void itemsChanged()
    {
        m_hover = -1;
        updateGeometry();
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_hover = -1;
};

} // namespace ld
