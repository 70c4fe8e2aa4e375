// The monitoring panel: port, download, statistics and the text box of what arrives.
#include "app/MainWindow.h"
#include "app/PanelRows.h"
#include "app/StatisticsWindow.h"
#include "runtime/StatisticsWatch.h"

#include <QPlainTextEdit>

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

    m_memo = new QPlainTextEdit(box);
    m_memo->setObjectName(QStringLiteral("statisticsText"));
    m_memo->setAccessibleName(tr("实时数据"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabStopDistance(36);
    m_memo->setGeometry(8, 50, 652, m_form->monitorPanel.geometry.height() - 58);
    anchorBottom(m_memo, m_form->monitorPanel.geometry.height() - 58);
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
