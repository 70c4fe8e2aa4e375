// The monitoring panel: port, download, statistics and the text box of what arrives.
#include "app/MainWindow.h"
#include "app/PanelRows.h"
#include "app/StatisticsWindow.h"
#include "runtime/StatisticsWatch.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "link/MonitoringPanel.h"

namespace ld {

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
    m_statistics = new StatisticsWindow(*m_form, this);
    m_statisticsWatch = std::make_unique<StatisticsWatch>(*m_form, *m_runtime);
    m_statisticsWatch->downloadEnded = [this](const StatisticsSnapshot &s) { m_statistics->addDownload(s); };
    button(box, QStringLiteral("statisticsButton"), StatisticsWindow::title(), {428, 18, 96, 26}, [this](MainForm &) {
        m_statistics->show();
        m_statistics->raise();
        m_statistics->activateWindow();
    });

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

} // namespace ld
