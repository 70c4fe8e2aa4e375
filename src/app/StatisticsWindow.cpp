#include "app/StatisticsWindow.h"

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/StatisticsChart.h"
#include "ledger/LedgerKeeper.h"
#include "link/StatisticsCsv.h"
#include "link/StatisticsExport.h"

namespace ld {

namespace {

const QSize UsualSize(960, 680);

} // namespace

namespace {

// A download as the ledger gave it back, in the form the history shows.
StatisticsSnapshot snapshotOf(const LedgerDownload &download)
{
    StatisticsSnapshot s;
    s.time = download.time;
    s.port = download.port;
    s.laneCount = download.laneCount;
    s.rows = download.rows;
    for (int i = 0; i < ModelCount; ++i) {
        if (modelTable()[i].name == download.model)
            s.model = modelTable()[i].model;
    }
    return s;
}

} // namespace

QString StatisticsWindow::title()
{
    return tr("统计图表");
}

StatisticsWindow::StatisticsWindow(MainForm &form, StatisticsHistory &downloads, LedgerKeeper *ledger, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_form(form)
    , m_history(downloads)
    , m_ledger(ledger)
    , m_shown(&m_history)
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(title());

    auto *history = new QWidget;
    auto *historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    m_machines = new QComboBox;
    m_machines->setObjectName(QStringLiteral("machineFilter"));
    m_machines->setAccessibleName(tr("机器"));
    m_machines->addItem(tr("本次运行"));
    m_machines->setVisible(m_ledger != nullptr);
    m_lastSent = new QLabel;
    m_lastSent->setObjectName(QStringLiteral("lastSent"));
    m_lastSent->setWordWrap(true);
    m_lastSent->hide();
    auto *historyLabel = new QLabel(tr("下载记录"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("statisticsHistory"));
    m_list->setAccessibleName(historyLabel->text());
    historyLabel->setBuddy(m_list);
    m_baseline = new QPushButton(tr("设为基准"));
    m_baseline->setObjectName(QStringLiteral("baselineButton"));
    historyLayout->addWidget(m_machines);
    historyLayout->addWidget(m_lastSent);
    historyLayout->addWidget(historyLabel);
    historyLayout->addWidget(m_list, 1);
    historyLayout->addWidget(m_baseline);

    m_table = new QTableWidget;
    m_table->setObjectName(QStringLiteral("statisticsTable"));
    m_table->setAccessibleName(tr("统计表"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setColumnCount(int(StatisticsHistory::tableColumns().size()));
    m_table->setHorizontalHeaderLabels(StatisticsHistory::tableColumns());
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setMinimumSectionSize(
        m_table->fontMetrics().horizontalAdvance(StatisticsHistory::tableColumns().at(3)) + 12);

    m_problems = new QLabel;
    m_problems->setObjectName(QStringLiteral("statisticsProblems"));
    m_problems->setWordWrap(true);
    m_problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problems->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problems->hide();

    m_chart = new StatisticsChart;
    m_chart->setAccessibleName(tr("图表"));
    auto *chartArea = new QScrollArea;
    chartArea->setWidget(m_chart);
    chartArea->setWidgetResizable(true);
    chartArea->setFrameShape(QFrame::NoFrame);

    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(chartArea);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    m_exportCsv = new QPushButton(tr("导出CSV"));
    m_exportCsv->setObjectName(QStringLiteral("exportCsvButton"));
    m_exportPicture = new QPushButton(tr("导出图片"));
    m_exportPicture->setObjectName(QStringLiteral("exportPictureButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_exportCsv);
    buttons->addWidget(m_exportPicture);

    auto *right = new QVBoxLayout;
    right->addWidget(m_problems);
    right->addWidget(split, 1);
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addWidget(history);
    main->addLayout(right, 1);
    history->setMaximumWidth(
        history->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00  /dev/ttyUSB0  100路  不完整"))
        + 40);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_shown->show(row);
        refresh();
    });
    connect(m_baseline, &QPushButton::clicked, this, [this] {
        m_shown->setBaseline(m_list->currentRow());
        refresh();
    });
    connect(m_machines, &QComboBox::currentIndexChanged, this, &StatisticsWindow::showMachine);
    connect(m_exportCsv, &QPushButton::clicked, this, &StatisticsWindow::exportCsv);
    connect(m_exportPicture, &QPushButton::clicked, this, &StatisticsWindow::exportPicture);

    resize(UsualSize);
    refresh();
    listMachines();
}

void StatisticsWindow::addDownload(const StatisticsSnapshot &snapshot)
{
    m_history.add(snapshot);
    // The ledger has it once its record, queued before, is written.
    listMachines();
    if (m_shown != &m_history)
        showMachine();
    refresh();
}

// The ledger's machines, read on its thread; the choice stays.
void StatisticsWindow::listMachines()
{
    if (!m_ledger)
        return;
    auto names = std::make_shared<QStringList>();
    auto lastSent = std::make_shared<QHash<QString, QString>>();
    m_ledger->read(
        [names, lastSent](const Ledger &ledger) {
            for (const LedgerMachine &machine : ledger.machines()) {
                *names << machine.name;
                lastSent->insert(machine.name,
                                 machine.lastUpload
                                     ? tr("最后发送：%1（%2）")
                                           .arg(machine.lastUpload->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                machine.lastUploadEnd)
                                     : tr("最后发送：无"));
            }
        },
        [this, names, lastSent] {
            m_lastSentTexts = *lastSent;
            const QString chosen = m_machines->currentIndex() > 0 ? m_machines->currentText() : QString();
            const QSignalBlocker block(m_machines);
            while (m_machines->count() > 1)
                m_machines->removeItem(1);
            m_machines->addItems(*names);
            m_machines->setCurrentIndex(chosen.isEmpty() ? 0 : std::max(0, m_machines->findText(chosen)));
            m_lastSent->setText(m_lastSentTexts.value(m_machines->currentText()));
        });
}

// The chosen machine's downloads of every run, the latest the history keeps;
// the change column then counts from the machine's own earlier downloads.
void StatisticsWindow::showMachine()
{
    const bool machineChosen = m_machines->currentIndex() > 0 && m_ledger;
    m_lastSent->setVisible(machineChosen);
    m_lastSent->setText(m_lastSentTexts.value(m_machines->currentText()));
    if (!machineChosen) {
        m_shown = &m_history;
        refresh();
        return;
    }
    const QString machine = m_machines->currentText();
    auto found = std::make_shared<QList<LedgerDownload>>();
    m_ledger->read(
        [found, machine](const Ledger &ledger) {
            LedgerFilter filter;
            filter.machine = machine;
            *found = ledger.downloads(filter);
        },
        [this, found, machine] {
            if (m_machines->currentText() != machine)
                return; // another machine was chosen meanwhile
            m_machineHistory = StatisticsHistory();
            const qsizetype first = std::max<qsizetype>(0, found->size() - StatisticsHistory::MaxDownloads);
            for (qsizetype i = first; i < found->size(); ++i) {
                const LedgerDownload &d = found->at(i);
                m_machineHistory.addRecorded(snapshotOf(d), d.complete, d.problems);
            }
            m_shown = &m_machineHistory;
            refresh();
        });
}

void StatisticsWindow::exportCsv()
{
    exportStatistics(m_form, StatisticsExport::Csv, statisticsCsvFile(m_shown->downloads()));
}

void StatisticsWindow::exportPicture()
{
    exportStatistics(m_form, StatisticsExport::Picture, m_chart->png(m_shown->shownCaption()));
}

void StatisticsWindow::refresh()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_shown->historyEntries());
    m_list->setCurrentRow(m_shown->shownIndex());

    const QList<QStringList> cells = m_shown->tableCells();
    m_table->setRowCount(int(cells.size()));
    for (int r = 0; r < cells.size(); ++r) {
        const bool totals = r == cells.size() - 1;
        for (int c = 0; c < cells.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(r).at(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (totals) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_table->setItem(r, c, item);
        }
    }

    const StatisticsSnapshot *shown = m_shown->shown();
    m_chart->setRows(shown ? shown->rows : QList<StatisticsRow>());
    m_chart->setMark(shown && !m_shown->isComplete(m_shown->shownIndex()) ? StatisticsHistory::incompleteMark()
                                                                          : QString());
    const QStringList problems = m_shown->shownProblems();
    m_problems->setText(problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());

    const bool any = !m_shown->isEmpty();
    m_baseline->setEnabled(any);
    m_exportCsv->setEnabled(any);
    m_exportPicture->setEnabled(any);
}

void StatisticsWindow::fitToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    m_fittedFrame = frame;
    resize(size().boundedTo(area.size() - frame));
    QRect outer = frameGeometry();
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    move(outer.topLeft());
}

// The frame is known once the window is shown, or even later: only then does
// the size given before show whether it reaches past the screen.
void StatisticsWindow::followLateFrame()
{
    if (isVisible() && frameGeometry().size() - size() != m_fittedFrame)
        fitToScreen();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitToScreen();
}

void StatisticsWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followLateFrame();
}

void StatisticsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followLateFrame();
}

} // namespace ld
