// The prize box: the reset total and the prize table with its editor.
#include "app/MainWindow.h"
#include "app/PanelRows.h"
#include "app/PrizeGridView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include "prize/PrizeGridEditing.h"
#include "prize/PrizeTableEdits.h"

namespace ld {

// Builds the widgets inside generalPanel, which must already be in m_widgets because the box takes
// it as parent. The grid's signals change nothing here themselves: each runs an edit on m_form
// inside handle(), and the handlers then adjust only focus, selection and scrolling.
void MainWindow::buildPrizeBox()
{
    QWidget *box = panel(QStringLiteral("prizeBox"), m_widgets.value(QStringLiteral("generalPanel")));
    anchorBottom(box, m_form->prizeBox.geometry.height());

    staticLabel(box, tr("抽奖参数重置总数一般设置成最大65,535:"), {6, 16, 312, 18});
    staticLabel(box, tr("抽"), {6, 35, 14, RowHeight});
    comboBox(box, QStringLiteral("resetTotalList"), {22, 35, 90, RowHeight});
    staticLabel(box, tr("次奖后停止出奖:"), {116, 35, 120, RowHeight});

    m_grid = new PrizeGridView(*m_form, box);
    m_grid->setGeometry(m_form->prizeGrid.geometry);
    anchorBottom(m_grid, m_form->prizeGrid.geometry.height());

    m_gridEditor = new QLineEdit(box);
    m_gridEditor->setObjectName(QStringLiteral("gridEditor"));
    m_gridEditor->setAccessibleName(tr("中奖概率 编辑值"));
    m_gridEditor->setAlignment(Qt::AlignCenter);
    // The pattern also matches an empty string, so the field can be cleared. It sets no upper
    // limit on the number typed.
    m_gridEditor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_gridEditor));
    m_gridEditor->setStyleSheet(QStringLiteral("background: green; color: white;"));
    m_gridEditor->installEventFilter(this);
    m_gridEditor->hide();
    // textChanged also fires when code sets the text, so the state follows both typing and
    // setText.
    connect(m_gridEditor, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->gridEditor.text = text; });
    connect(m_grid, &PrizeGridView::cellMouseReleased, this,
            [this](MouseButton buttonReleased, int column, int row, QRect cell) {
                // focusRequests is compared as a counter, so nothing has to reset it: 3 before and
                // 4 after means this click asked for the editor, while 3 and 3 leaves the focus
                // where it was.
                const int focusRequests = m_form->gridEditor.focusRequests;
                handle([&] { editPrizeCell(*m_form, buttonReleased, column, row, cell); });
                if (m_form->gridEditor.focusRequests != focusRequests) {
                    m_gridEditor->setFocus(Qt::MouseFocusReason);
                    m_gridEditor->selectAll();
                }
            });
    connect(m_grid, &PrizeGridView::clicked, this, [this] { handle([&] { repaintPrizeGrid(*m_form); }); });

    // The keyboard's way through the table.
    connect(m_grid, &PrizeGridView::cursorMoveRequested, this, [this](int columns, int rows) {
        handle([&] { moveGridCursor(*m_form, columns, rows); });
        // The row is read only after handle() has run the move, so the view scrolls to where the
        // cursor ended up.
        m_grid->scrollToRow(m_form->gridEditor.editRow);
    });
    connect(m_grid, &PrizeGridView::clearCellRequested, this, [this] { handle([&] { clearCellAtCursor(*m_form); }); });
    connect(m_grid, &PrizeGridView::pasteRequested, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        handle([&] { pastePrizeBlock(*m_form, text); });
    });
    connect(m_grid, &PrizeGridView::editRequested, this, [this](const QString &typed) {
        // Scroll first, then ask for the rectangle: the editor is placed by it, and one taken
        // earlier could be where the cell stood before scrolling.
        m_grid->scrollToRow(m_form->gridEditor.editRow);
        const QRect cell = m_grid->cellRect(m_form->gridEditor.editColumn, m_form->gridEditor.editRow);
        const int focusRequests = m_form->gridEditor.focusRequests;
        handle([&] { openGridEditor(*m_form, cell, typed); });
        if (m_form->gridEditor.focusRequests == focusRequests)
            return;
        m_gridEditor->setFocus(Qt::OtherFocusReason);
        // Opened without a typed character, the whole value is selected and the next key replaces
        // it. Opened by typing 7, the cursor goes behind it unselected, so a following 5 gives 75
        // instead of overwriting the 7.
        if (typed.isEmpty())
            m_gridEditor->selectAll();
        else
            m_gridEditor->end(false);
    });
    // Outside the text fields, which keep their own undo.
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    // A QShortcut's default context is its parent's window, so undo also works while the focus is
    // outside the grid.
    connect(undo, &QShortcut::activated, this, [this] { handle([&] { undoPrizeEdit(*m_form); }); });
    // Both keys operators know it by, where the system's binding has only one
    // (X11 gives Ctrl+Shift+Z alone, Windows Ctrl+Y first).
    auto *redo = new QShortcut(this);
    redo->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redo, &QShortcut::activated, this, [this] { handle([&] { redoPrizeEdit(*m_form); }); });
}

} // namespace ld
