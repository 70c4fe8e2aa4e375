// The monitoring panel: port, download, statistics and the text box of what
// arrives, which this file also keeps in line with the state.
#include "app/MainWindow.h"
#include "app/PanelRows.h"
#include "app/StatisticsWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "link/MonitoringPanel.h"

namespace ld {

namespace {

// The header "下载数据" puts above the statistics stays the state's as written
// (the command line prints it); the text box shows it in the window's language.
QString shownMemoText(const QString &stateText)
{
    if (!stateText.startsWith(DownloadHeader()))
        return stateText;
    return downloadHeaderCaption() + stateText.mid(DownloadHeader().size());
}

// The memo keeps a terminal's scrollback: past MemoScrollbackLines +
// MemoDropLines lines its earliest lines go, down to MemoScrollbackLines. A text
// document gets slower with every line it holds; dropping lines a thousand at
// a time costs an arrival nothing, where a maximum block count would drop a
// few at each and cost it more than the lines it saves.
constexpr int MemoScrollbackLines = 5000;
constexpr int MemoDropLines = 1000;

} // namespace

void MainWindow::buildMonitor()
{
    QWidget *box = panel(QStringLiteral("monitorPanel"), m_content);
    anchorBottom(box, m_form->monitorPanel.geometry.height());

    button(box, QStringLiteral("portButton"), m_form->portButton.caption, {8, 18, 96, 26}, togglePort);
    button(box, QStringLiteral("downloadButton"), tr("下载数据"), {110, 18, 96, 26}, requestStatistics);
    button(box, QStringLiteral("closeMonitorButton"), tr("关闭"), {212, 18, 96, 26}, closeMonitorPanel);
    checkBox(box, QStringLiteral("autoDownload"), {320, 20, 100, RowHeight});
    m_changeHandlers.insert(QStringLiteral("autoDownload"), autoDownloadToggled);

    // In the free room right of the row of controls, which it shares.
    button(box, QStringLiteral("statisticsButton"), StatisticsWindow::title(), {428, 18, 96, 26},
           [this](MainForm &) { showStatisticsWindow(); });

    // The text box keeps a terminal's scrollback (syncMemo): its newest lines,
    // and above them a note once earlier ones were dropped. The statistics
    // window reads the bytes received, never this text, so it keeps every
    // download.
    auto *memoBox = new QWidget(box);
    memoBox->setObjectName(QStringLiteral("memoBox"));
    memoBox->setGeometry(8, 50, 652, m_form->monitorPanel.geometry.height() - 58);
    anchorBottom(memoBox, m_form->monitorPanel.geometry.height() - 58);
    auto *column = new QVBoxLayout(memoBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_memoNote
        = new QLabel(tr("较早的行已从此处删去，统计数据仍全部保留在“%1”中。").arg(StatisticsWindow::title()), memoBox);
    m_memoNote->setObjectName(QStringLiteral("memoDroppedNote"));
    m_memoNote->setIndent(4);
    m_memoNote->hide();
    column->addWidget(m_memoNote);

    m_memo = new QPlainTextEdit(memoBox);
    m_memo->setObjectName(QStringLiteral("statisticsText"));
    m_memo->setAccessibleName(tr("实时数据"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabStopDistance(36);
    column->addWidget(m_memo);
    // The text is the controller's, appended to piece by piece: an undo
    // history of it would only grow.
    m_memo->setUndoRedoEnabled(false);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memo->signalsBlocked())
            return;
        // The operator edited the text: the state takes it as the widget shows it.
        m_form->statisticsText.replace(m_memo->toPlainText());
        m_memoReplacements = m_form->statisticsText.replacements();
        m_memoShown = m_form->statisticsText.text().size();
    });
}

void MainWindow::syncMemo()
{
    const MemoState &memo = m_form->statisticsText;
    const QSignalBlocker block(m_memo);
    QScrollBar *bar = m_memo->verticalScrollBar();
    if (memo.replacements() != m_memoReplacements || memo.text().size() < m_memoShown) {
        m_memo->setPlainText(shownMemoText(memo.text()));
        m_memoNote->setVisible(dropEarliestMemoLines() > 0);
        bar->setValue(bar->maximum());
    } else if (memo.text().size() > m_memoShown) {
        const bool atEnd = bar->value() == bar->maximum();
        int value = bar->value();
        QStringView more = QStringView(memo.text()).mid(m_memoShown);
        // A CR LF cut between two pieces: the CR already made the line break.
        if (m_memoShown > 0 && memo.text().at(m_memoShown - 1) == u'\r' && more.startsWith(u'\n'))
            more = more.mid(1);
        QTextCursor end(m_memo->document());
        end.movePosition(QTextCursor::End);
        end.insertText(more.toString());
        if (const int dropped = dropEarliestMemoLines()) {
            m_memoNote->show();
            value = std::max(0, value - dropped); // the lines read keep their place, as far as they stay
        }
        bar->setValue(atEnd ? bar->maximum() : value);
    }
    m_memoReplacements = memo.replacements();
    m_memoShown = memo.text().size();
}

int MainWindow::dropEarliestMemoLines()
{
    QTextDocument *document = m_memo->document();
    if (document->blockCount() <= MemoScrollbackLines + MemoDropLines)
        return 0;
    const int dropped = document->blockCount() - MemoScrollbackLines;
    QTextCursor earliest(document);
    earliest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, dropped);
    earliest.removeSelectedText();
    return dropped;
}

} // namespace ld
