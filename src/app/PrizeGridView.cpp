/*
 * Paints the form's prize grid and turns keys and mouse releases into signals, leaving changes to
 * the form to whoever receives them. The geometry is read from m_form.prizeGrid: columnLeft() and
 * rowTop() apply the scroll position, cellRect() joins them for painting, and cellAt() goes the
 * other way for the mouse. Row 0 and column 0 stay in place while the scroll bars count whole
 * lanes and columns, not pixels. After the grid's shape or font size changes in the form,
 * refresh() has to run so that font, scroll ranges and picture follow.
 */
#include "app/PrizeGridView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "prize/PrizeGridPainting.h"
#include "form/MainForm.h"

namespace ld {

namespace {

QColor colourOf(CellColour colour)
{
    switch (colour) {
    case CellColour::InactiveCaption:
        return QColor(191, 205, 219);
    case CellColour::Silver:
        return QColor(192, 192, 192);
    case CellColour::Green:
        return QColor(0, 128, 0);
    case CellColour::Yellow:
        return QColor(255, 255, 0);
    case CellColour::GridDefault:
        break;
    }
    // GridDefault ends here: a cell without a colour of its own is white like the viewport.
    return Qt::white;
}

const QColor GridLineColour(192, 192, 192);

} // namespace

PrizeGridView::PrizeGridView(MainForm &form, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("prizeGrid"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    // Both roles are set to white, so the area around the cells doesn't take on a dark system
    // palette.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    // Needed for keyPressEvent() to receive anything: the grid takes the keyboard by Tab and by
    // click.
    setFocusPolicy(Qt::StrongFocus);
    // Reads font size and shape from the form, which must therefore be usable before the view is
    // constructed.
    refresh();
}

// Keys handled here return without reaching the base class, so the arrows ask for a cursor move
// and don't scroll the view themselves. A page is the number of lanes that fit, as set by
// updateScrollRange().
void PrizeGridView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return;
    }
    const int page = std::max(1, verticalScrollBar()->pageStep());
    switch (event->key()) {
    case Qt::Key_Left:
        emit cursorMoveRequested(-1, 0);
        return;
    case Qt::Key_Right:
        emit cursorMoveRequested(1, 0);
        return;
    case Qt::Key_Up:
        emit cursorMoveRequested(0, -1);
        return;
    case Qt::Key_Down:
        emit cursorMoveRequested(0, 1);
        return;
    case Qt::Key_PageUp:
        emit cursorMoveRequested(0, -page);
        return;
    case Qt::Key_PageDown:
        emit cursorMoveRequested(0, page);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Empty text asks for editing without a typed character; the digit case below passes the
        // digit that started it.
        emit editRequested(QString());
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit clearCellRequested();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // isDigit() also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        emit editRequested(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Scrolls no further than needed to show the row. With 10 lanes fitting and the bar at 0, row 12
// gives first = 11, the bar goes to 11 - 10 + 1 = 2, and rows 3 to 12 are shown.
void PrizeGridView::scrollToRow(int row)
{
    QScrollBar *bar = verticalScrollBar();
    const int first = row - 1; // the bar counts lanes hidden above
    if (first < bar->value())
        bar->setValue(first);
    else if (first >= bar->value() + bar->pageStep())
        bar->setValue(first - bar->pageStep() + 1);
}

void PrizeGridView::refresh()
{
    QFont f(QStringList{QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(m_form.prizeGrid.fontPointSize);
    viewport()->setFont(f);
    updateScrollRange();
    viewport()->update();
}

int PrizeGridView::rowHeight(int row) const
{
    return row == 0 ? m_form.prizeGrid.headerRowHeight : m_form.prizeGrid.defaultRowHeight;
}

// Row 0 is the fixed heading, so a bar at 0 means that row 1 comes first below it.
int PrizeGridView::topRow() const
{
    return 1 + verticalScrollBar()->value();
}

// Columns are never scrolled horizontally in rows of cells: the lane column
// stays, the data columns shift by whole columns as the native grid does.
int PrizeGridView::columnLeft(int column) const
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    const int line = shape.gridLineWidth;
    if (column == 0)
        return 0;
    int left = shape.columnWidths[0] + line;
    const int first = 1 + horizontalScrollBar()->value();
    // -1 marks a column scrolled out of sight; cellRect() and cellAt() test for it.
    if (column < first)
        return -1;
    for (int c = first; c < column; ++c)
        left += shape.columnWidths[std::size_t(c)] + line;
    return left;
}

// Gives -1 for a row scrolled off above. A row below the viewport still gets its position, and
// paintEvent() skips it. With a heading of 20, lines of 1 and rows of 18, row 5 under top row 3 is
// at 20 + 1 + 2 * 19 = 59.
int PrizeGridView::rowTop(int row) const
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    const int line = shape.gridLineWidth;
    if (row == 0)
        return 0;
    const int first = topRow();
    if (row < first)
        return -1;
    return shape.headerRowHeight + line + (row - first) * (shape.defaultRowHeight + line);
}

// Null for a cell outside the grid, without a stored width, or scrolled out of sight; callers need
// no range check of their own.
QRect PrizeGridView::cellRect(int column, int row) const
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    if (column < 0 || row < 0 || column >= shape.columnCount || row >= shape.rowCount
        || column >= int(shape.columnWidths.size()))
        return {};
    const int left = columnLeft(column);
    const int top = rowTop(row);
    if (left < 0 || top < 0)
        return {};
    return QRect(left, top, shape.columnWidths[std::size_t(column)], rowHeight(row));
}

// Gives {-1, -1} unless the point is inside a cell: grid lines and the space beyond the last row
// or column belong to none.
QPoint PrizeGridView::cellAt(QPoint point) const
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    const QRect client = viewport()->rect();
    if (!client.contains(point))
        return {-1, -1};
    int column = -1;
    for (int c = 0; c < shape.columnCount && c < int(shape.columnWidths.size()); ++c) {
        const int left = columnLeft(c);
        if (left >= 0 && point.x() >= left && point.x() < left + shape.columnWidths[std::size_t(c)])
            column = c;
    }
    int row = -1;
    if (point.y() < shape.headerRowHeight) {
        row = 0;
    } else {
        const int line = shape.gridLineWidth;
        const int offset = point.y() - (shape.headerRowHeight + line);
        const int pitch = shape.defaultRowHeight + line;
        // With rows of 18 and lines of 1, offset 18 is on the line and 19 starts the next row. The
        // sign test is needed because -1 % 19 is -1 in C++ and would pass the second test.
        if (offset >= 0 && offset % pitch < shape.defaultRowHeight) {
            const int r = topRow() + offset / pitch;
            if (r < shape.rowCount)
                row = r;
        }
    }
    if (column < 0 || row < 0)
        return {-1, -1};
    return {column, row};
}

void PrizeGridView::updateScrollRange()
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    const int line = shape.gridLineWidth;
    const int lanes = std::max(0, shape.rowCount - 1);
    const int free = viewport()->height() - shape.headerRowHeight - line;
    // At least 1 even in a tiny viewport, as this is also the page step. With a height of 400, a
    // heading of 20, lines of 1 and rows of 18, 379 / 19 gives 19 lanes; 40 lanes then make a
    // range of 0 to 21.
    const int fitting = std::max(1, free / (shape.defaultRowHeight + line));
    verticalScrollBar()->setRange(0, std::max(0, lanes - fitting));
    verticalScrollBar()->setPageStep(fitting);
    verticalScrollBar()->setSingleStep(1);

    int width = 0;
    for (int c = 0; c < shape.columnCount && c < int(shape.columnWidths.size()); ++c)
        width += shape.columnWidths[std::size_t(c)] + line;
    // Hide whole data columns until the rest fits.
    int hidden = 0;
    // Counts how many columns after the lane column must go before the rest fits. It stops short
    // of the last column, which so is never scrolled away.
    for (int c = 1; c < shape.columnCount - 1 && width > viewport()->width(); ++c, ++hidden)
        width -= shape.columnWidths[std::size_t(c)] + line;
    horizontalScrollBar()->setRange(0, hidden);
    horizontalScrollBar()->setSingleStep(1);
}

void PrizeGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

// The distances are ignored: the heading and the lane column stay put, so shifting the old pixels
// would be wrong and everything is painted anew.
void PrizeGridView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PrizeGridView::paintEvent(QPaintEvent *)
{
    const PrizeGridShape &shape = m_form.prizeGrid;
    QPainter p(viewport());
    p.setFont(viewport()->font());
    const QRect client = viewport()->rect();
    p.fillRect(client, Qt::white);

    const int columns = std::min(shape.columnCount, int(shape.columnWidths.size()));
    // Row by row, left to right, as the native grid paints: a cell's own
    // painting covers what its left neighbour drew beyond its edge.
    for (int row = 0; row < shape.rowCount; ++row) {
        const QRect first = cellRect(0, row);
        // The heading is painted whatever the scroll position; lanes above the top row have a null
        // rectangle, and those below the edge are skipped.
        if (row > 0 && (first.isNull() || first.top() > client.bottom()))
            continue;
        for (int column = 0; column < columns; ++column) {
            const QRect cell = cellRect(column, row);
            if (cell.isNull())
                continue;
            // The grid's own painting: cell background and its grid lines.
            p.fillRect(cell, Qt::white);
            // right() is the last pixel inside the cell, so the line starts one further. It also
            // runs down through the corner, which the bottom line leaves out.
            p.fillRect(QRect(cell.right() + 1, cell.top(), shape.gridLineWidth, cell.height() + shape.gridLineWidth),
                       GridLineColour);
            p.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), shape.gridLineWidth), GridLineColour);

            const CellPainting rule = paintPrizeCell(m_form.prize, column, row, cell);
            const QColor background = colourOf(rule.background);
            p.setPen(Qt::black);
            p.setBrush(background);
            // Either frame may be absent. A one pixel pen draws a rectangle one pixel wider and
            // higher than its size, so the adjustment keeps the outline within the frame.
            for (const auto &frame : {rule.frame, rule.secondFrame})
                if (frame)
                    p.drawRect(frame->adjusted(0, 0, -1, -1));
            // The text is drawn on a filled strip of the cell's background, which hides the frame
            // lines beneath it.
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(background);
            p.setPen(rule.textColour == CellColour::Yellow ? colourOf(CellColour::Yellow) : QColor(Qt::black));
            // As wide as the viewport, so long text isn't cut at the cell's edge; the next cell's
            // fill then covers what runs over.
            const QRect textBox(rule.textOrigin, QSize(client.width(), cell.height() + 4));
            p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, rule.text);
            p.setBackgroundMode(Qt::TransparentMode);
        }
    }
    // The keyboard's cell, while the keyboard is here.
    if (hasFocus()) {
        const QRect cursor = cellRect(m_form.gridEditor.editColumn, m_form.gridEditor.editRow);
        if (!cursor.isNull() && m_form.gridEditor.editRow > 0 && m_form.gridEditor.editColumn > 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::blue, 2));
            p.drawRect(cursor.adjusted(1, 1, -1, -1));
        }
    }
}

// A release outside the cells is reported too, with -1 for column and row and a null rectangle, so
// receivers must expect that. clicked() comes first, and only for the left button released inside
// the viewport. Buttons other than left and right count as Middle.
void PrizeGridView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QPoint cell = cellAt(point);
    MouseButton button = MouseButton::Middle;
    if (event->button() == Qt::LeftButton)
        button = MouseButton::Left;
    else if (event->button() == Qt::RightButton)
        button = MouseButton::Right;
    if (button == MouseButton::Left && viewport()->rect().contains(point))
        emit clicked();
    emit cellMouseReleased(button, cell.x(), cell.y(), cellRect(cell.x(), cell.y()));
}

} // namespace ld
