/*
 * Builds its widgets once and then redraws them from whichever StatisticsHistory m_shown points
 * at: this run's m_history, or m_machineHistory, rebuilt from what the ledger returns. Choosing a
 * machine, days, a download or a baseline ends in refresh(), which fills the list, table, charts
 * and problem text together. A ledger read takes two functions, one that collects from the ledger
 * and one that hands the result to the window, so the former view stays up until the second has
 * run. Refilling a widget whose signal leads back here is done with its signals blocked.
 * Separately, fitToScreen() keeps the window with its frame inside the screen.
 */
#include "app/StatisticsWindow.h"

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/StatisticsChart.h"
#include "app/StatisticsTimeChart.h"
#include "ledger/DownloadRange.h"
#include "ledger/DownloadTimeline.h"
#include "ledger/LedgerKeeper.h"
#include "link/StatisticsCsv.h"
#include "link/StatisticsExport.h"

namespace ld {

namespace {

// Room for the history, the range of days and every column of the table side by side.
const QSize UsualSize(1200, 680);
// The narrowest the history gets on a small screen.
constexpr int MinHistoryWidth = 160;

// Made without a parent; the layout it is added to hands it to the panel. Today's date is set
// before the constructor connects dateChanged, so building the field does not count as choosing a
// day.
QDateEdit *dayField(const char *name, const QString &accessibleName)
{
    auto *field = new QDateEdit;
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(accessibleName);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    field->setDate(QDate::currentDate());
    return field;
}

} // namespace

QString StatisticsWindow::title()
{
    return tr("统计图表");
}

// Without a ledger the machine list, the days and their button are built but hidden, so the other
// methods need no null checks for them. Signals are connected after the widgets exist, because
// refresh() touches nearly the whole window. m_shown starts at the given history, so downloads it
// already holds are drawn before the machine names are read.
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
    // Item 0 stands for this run and is never removed. An index above 0 means a machine, which is
    // what showMachine() and listMachines() test.
    m_machines->addItem(tr("本次运行"));
    m_machines->setVisible(m_ledger != nullptr);
    m_lastSent = new QLabel;
    m_lastSent->setObjectName(QStringLiteral("lastSent"));
    m_lastSent->setWordWrap(true);
    m_lastSent->hide();
    // The range of whole days the machine's downloads are listed for.
    auto *fromLabel = new QLabel(tr("从"));
    auto *toLabel = new QLabel(tr("到"));
    m_firstDay = dayField("firstDay", fromLabel->text());
    m_lastDay = dayField("lastDay", toLabel->text());
    fromLabel->setBuddy(m_firstDay);
    toLabel->setBuddy(m_lastDay);
    auto *days = new QWidget;
    days->setObjectName(QStringLiteral("dayRange"));
    auto *daysLayout = new QHBoxLayout(days);
    daysLayout->setContentsMargins(0, 0, 0, 0);
    daysLayout->addWidget(fromLabel);
    daysLayout->addWidget(m_firstDay, 1);
    daysLayout->addWidget(toLabel);
    daysLayout->addWidget(m_lastDay, 1);
    days->setVisible(m_ledger != nullptr);
    // This run's downloads are all there is of it: the days are a machine's.
    m_firstDay->setEnabled(false);
    m_lastDay->setEnabled(false);
    m_allDays = new QPushButton(tr("全部日期"));
    m_allDays->setObjectName(QStringLiteral("allDaysButton"));
    m_allDays->setVisible(m_ledger != nullptr);
    // showMachine() enables it once a machine is shown with chosen days; before that there is no
    // choice to undo.
    m_allDays->setEnabled(false);
    auto *historyLabel = new QLabel(tr("下载记录"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("statisticsHistory"));
    m_list->setAccessibleName(historyLabel->text());
    historyLabel->setBuddy(m_list);
    m_baseline = new QPushButton(tr("设为基准"));
    m_baseline->setObjectName(QStringLiteral("baselineButton"));
    historyLayout->addWidget(m_machines);
    historyLayout->addWidget(days);
    historyLayout->addWidget(m_lastSent);
    auto *historyTitle = new QHBoxLayout;
    historyTitle->addWidget(historyLabel);
    historyTitle->addStretch(1);
    historyTitle->addWidget(m_allDays);
    historyLayout->addLayout(historyTitle);
    historyLayout->addWidget(m_list, 1);
    historyLayout->addWidget(m_baseline);

    m_table = new QTableWidget;
    m_table->setObjectName(QStringLiteral("statisticsTable"));
    m_table->setAccessibleName(tr("统计表"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setColumnCount(int(StatisticsHistory::tableColumns().size()));
    m_table->setHorizontalHeaderLabels(StatisticsHistory::tableColumns());
    m_table->verticalHeader()->hide();
    // The row height follows the font: text 16 pixels high gives rows of 24.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column's title whole, in either language.
    int widestColumn = 0;
    for (const QString &column : StatisticsHistory::tableColumns())
        widestColumn = std::max(widestColumn, m_table->fontMetrics().horizontalAdvance(column));
    // Stretched columns share the table's width evenly; this minimum keeps them from shrinking
    // below the widest title. A title of 70 pixels gives 82.
    m_table->horizontalHeader()->setMinimumSectionSize(widestColumn + 12);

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

    // One machine's counters over time, of one lane or the totals.
    m_timeTab = new QWidget;
    auto *timeLayout = new QVBoxLayout(m_timeTab);
    auto *laneLabel = new QLabel(tr("显示"));
    m_timelineLane = new QComboBox;
    m_timelineLane->setObjectName(QStringLiteral("timelineLane"));
    m_timelineLane->setAccessibleName(laneLabel->text());
    // showTimeline() replaces the items again and again, so the box has to follow the widest of
    // the current ones.
    m_timelineLane->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    laneLabel->setBuddy(m_timelineLane);
    auto *laneRow = new QHBoxLayout;
    laneRow->addWidget(laneLabel);
    laneRow->addWidget(m_timelineLane);
    laneRow->addStretch(1);
    m_timeChart = new StatisticsTimeChart;
    m_timeChart->setAccessibleName(tr("随时间的图表"));
    timeLayout->addLayout(laneRow);
    timeLayout->addWidget(m_timeChart, 1);

    m_charts = new QTabWidget;
    m_charts->setObjectName(QStringLiteral("statisticsCharts"));
    m_charts->addTab(chartArea, tr("各路"));
    m_charts->addTab(m_timeTab, tr("随时间"));

    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(m_charts);
    // Dragging the divider to an end leaves the table and the charts at their minimum size instead
    // of hiding one.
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
    // Wide enough for its lines in either language, with the list's frame and
    // scroll bar, where the screen has room for it (fitToScreen).
    m_historyPanel = history;
    // Also the upper limit when fitToScreen() narrows the panel and later widens it again.
    m_historyWidth = history->fontMetrics().horizontalAdvance(StatisticsHistory::widestEntry()) + 40;
    history->setFixedWidth(m_historyWidth);

    // refresh() clears and refills this same list, which would emit the signal again; it blocks
    // the list's signals for that reason.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_shown->show(row);
        refresh();
    });
    connect(m_baseline, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        // This run's baseline lives in its history alone. A machine's history is rebuilt after
        // every read, so its baseline is also copied as a record, from the entry of m_listed at
        // the same row. The row is -1 when nothing is selected, hence the range check.
        m_shown->setBaseline(row);
        if (machineShown() && row >= 0 && row < m_listed.size())
            m_machineBaseline = m_listed.at(row);
        refresh();
    });
    // listMachines() refills the box with its signals blocked; otherwise a mere refresh of the
    // names would come here and drop the machine's baseline.
    connect(m_machines, &QComboBox::currentIndexChanged, this, &StatisticsWindow::chooseMachine);
    // A first day past the last takes the last along, and the other way
    // round: a range the wrong way round would list nothing, as if the
    // machine had no downloads.
    for (auto [field, other] : {std::pair{m_firstDay, m_lastDay}, std::pair{m_lastDay, m_firstDay}})
        connect(field, &QDateEdit::dateChanged, this, [this, field, other](QDate day) {
            // With days 3 to 5, moving the first day to 8 gives 8 to 8, and then moving the last
            // to 2 gives 2 to 2. Equal days are left alone. Without the blocker the second field's
            // own signal would start another ledger read.
            if (field == m_firstDay ? other->date() < day : day < other->date()) {
                const QSignalBlocker block(other);
                other->setDate(day);
            }
            // Changing one field is enough to make both of them the range from now on.
            m_daysChosen = true;
            showMachine();
        });
    connect(m_allDays, &QPushButton::clicked, this, [this] {
        // With the flag off, showMachine() reads without limits and writes the days it finds back
        // into the fields.
        m_daysChosen = false;
        showMachine();
    });
    connect(m_timelineLane, &QComboBox::currentIndexChanged, this, &StatisticsWindow::showTimeline);
    connect(m_exportCsv, &QPushButton::clicked, this, &StatisticsWindow::exportCsv);
    connect(m_exportPicture, &QPushButton::clicked, this, &StatisticsWindow::exportPicture);

    resize(UsualSize);
    refresh();
    listMachines();
}

void StatisticsWindow::addDownload(const StatisticsSnapshot &snapshot)
{
    // Goes into this run's history even while a machine is shown, so it is there when the operator
    // switches back. In that case the machine's downloads are read again as well.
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
    // Shared by both functions, so the results live until the second has run, even if this method
    // has returned by then.
    auto names = std::make_shared<QStringList>();
    auto lastSent = std::make_shared<QHash<QString, QString>>();
    m_ledger->read(
        [names, lastSent](const Ledger &ledger) {
            for (const LedgerMachine &machine : ledger.machines()) {
                *names << machine.name;
                // A machine without an upload gets a text too, so a missing key means that the
                // entry is no known machine. Both values go into one arg() call, which keeps a
                // percent sign in the second from being taken for a place marker.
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
            // The choice is remembered by name, since new names can shift the positions: a machine
            // at 2 may come back at 3.
            const QString chosen = m_machines->currentIndex() > 0 ? m_machines->currentText() : QString();
            const QSignalBlocker block(m_machines);
            while (m_machines->count() > 1)
                m_machines->removeItem(1);
            m_machines->addItems(*names);
            // findText() gives -1 for a name that is gone, and the max turns that into 0, the item
            // of this run.
            m_machines->setCurrentIndex(chosen.isEmpty() ? 0 : std::max(0, m_machines->findText(chosen)));
            m_lastSent->setText(m_lastSentTexts.value(m_machines->currentText()));
        });
}

// Another machine: its own baseline, none yet.
void StatisticsWindow::chooseMachine()
{
    // Cleared before the read: listMachineDownloads() adds a baseline missing from the range to
    // the list, so the former machine's download would turn up among the new one's. A chosen range
    // of days is kept across machines.
    m_machineBaseline.reset();
    showMachine();
}

// The chosen machine's downloads of every run in the range of days (every
// day the ledger holds until the operator picks one); the change column
// counts from the machine's own earlier downloads.
void StatisticsWindow::showMachine()
{
    const bool machineChosen = m_machines->currentIndex() > 0 && m_ledger;
    m_lastSent->setVisible(machineChosen);
    m_lastSent->setText(m_lastSentTexts.value(m_machines->currentText()));
    m_firstDay->setEnabled(machineChosen);
    m_lastDay->setEnabled(machineChosen);
    m_allDays->setEnabled(machineChosen && m_daysChosen);
    if (!machineChosen) {
        // This run needs no ledger read, so the switch takes effect at once. The machine's records
        // are dropped, as their rows would no longer match the list.
        m_shown = &m_history;
        m_found.clear();
        m_listed.clear();
        refresh();
        return;
    }
    const QString machine = m_machines->currentText();
    // Two empty ends leave the days unlimited. The filter is captured by value, so the read keeps
    // the range asked for even if the fields change before it runs.
    const LedgerFilter filter = m_daysChosen ? dayRangeFilter(machine, m_firstDay->date(), m_lastDay->date())
                                             : dayRangeFilter(machine, std::nullopt, std::nullopt);
    auto found = std::make_shared<QList<LedgerDownload>>();
    m_ledger->read(
        [found, filter](const Ledger &ledger) { *found = ledger.downloads(filter); },
        [this, found, filter] {
            // Going back to this run changes the text too, so a late result cannot bring the
            // machine's view back.
            if (m_machines->currentText() != filter.machine)
                return; // another machine was chosen meanwhile
            m_found = *found;
            if (!m_daysChosen) {
                // The fields show the days the ledger holds.
                const QSignalBlocker blockFirst(m_firstDay);
                // An unblocked setDate() would reach the dateChanged handler, which would mark the
                // days as chosen and read again.
                const QSignalBlocker blockLast(m_lastDay);
                const QDate today = QDate::currentDate();
                // The records come oldest first. With downloads from 3 to 8 May and today 10 May
                // the fields show 3 and 10 May; a last download dated after today moves the end to
                // its own day. UTC times are turned into local ones before the day is taken.
                m_firstDay->setDate(m_found.isEmpty() ? today : m_found.constFirst().time.toLocalTime().date());
                m_lastDay->setDate(m_found.isEmpty() ? today
                                                     : std::max(today, m_found.constLast().time.toLocalTime().date()));
            }
            // The history is filled before m_shown points at it, so refresh() cannot draw the
            // previous machine's entries under the new name.
            listMachineDownloads();
            m_shown = &m_machineHistory;
            refresh();
        });
}

// Works on a copy, so m_found keeps the whole range for the CSV file and the chart over time. When
// the copy is too long the oldest goes first, except the baseline: if the limit were 3, the list
// B, 1, 2, 3 with baseline B would become B, 2, 3.
void StatisticsWindow::listMachineDownloads()
{
    QList<LedgerDownload> listed = m_found;
    std::optional<qint64> baselineId;
    if (m_machineBaseline) {
        baselineId = m_machineBaseline->id;
        const auto same = [&](const LedgerDownload &d) { return d.id == *baselineId; };
        // Compared by id, as two records may carry the same time. The baseline is missing when the
        // range has moved past it.
        if (std::none_of(listed.cbegin(), listed.cend(), same)) {
            // Inserting before the first later download keeps the order by time: a baseline of 9
            // o'clock among 5, 8 and 12 lands between 8 and 12. With no later one it goes to the
            // end.
            const auto later = std::find_if(listed.begin(), listed.end(),
                                            [&](const LedgerDownload &d) { return d.time > m_machineBaseline->time; });
            listed.insert(later, *m_machineBaseline);
        }
    }
    // The latest the history keeps, and the baseline.
    while (listed.size() > StatisticsHistory::MaxDownloads)
        listed.removeAt(baselineId && listed.constFirst().id == *baselineId ? 1 : 0);
    // Starts from an empty history, so nothing of the former range remains. setBaseline() takes a
    // position, which is why it is called right after the download at that position was added.
    m_machineHistory = StatisticsHistory();
    for (int i = 0; i < listed.size(); ++i) {
        const LedgerDownload &d = listed.at(i);
        m_machineHistory.addRecorded(snapshotOf(d), d.complete, d.problems);
        if (baselineId && d.id == *baselineId)
            m_machineHistory.setBaseline(i);
    }
    // Must be the very list the history was built from: the baseline button looks up its record
    // here by row.
    m_listed = listed;
}

// This run's snapshots are turned into ledger records so that one timeline code serves both views.
// Just the time, port, rows and completeness are filled in; the id and the machine are not, so
// these records cannot be looked up by them.
QList<LedgerDownload> StatisticsWindow::rangeDownloads() const
{
    if (machineShown())
        return m_found;
    QList<LedgerDownload> out;
    for (int i = 0; i < m_history.downloads().size(); ++i) {
        const StatisticsSnapshot &s = m_history.downloads().at(i);
        LedgerDownload d;
        d.time = s.time;
        d.port = s.port;
        d.rows = s.rows;
        d.complete = m_history.isComplete(i);
        out << d;
    }
    return out;
}

void StatisticsWindow::showTimeline()
{
    const QList<LedgerDownload> downloads = rangeDownloads();
    // The lane is kept by its number, not its position, because the lanes on offer depend on the
    // downloads. The index is -1 before the first filling, which gives the totals.
    const int chosen = m_timelineLane->currentIndex() >= 0 ? m_timelineLane->currentData().toInt() : TimelineTotals;
    {
        // Clearing and adding items changes the current index, and the signal for that would call
        // this method again from inside itself.
        const QSignalBlocker block(m_timelineLane);
        m_timelineLane->clear();
        m_timelineLane->addItem(tr("各路合计"), TimelineTotals);
        for (int lane : timelineLanes(downloads))
            m_timelineLane->addItem(tr("第%1路").arg(lane), lane);
        m_timelineLane->setCurrentIndex(std::max(0, m_timelineLane->findData(chosen)));
    }
    // Reads the lane back from the box instead of using the remembered one: if that lane has no
    // downloads here, the box has fallen back to the totals at item 0.
    m_timeChart->setPoints(downloadTimeline(downloads, m_timelineLane->currentData().toInt()));
}

// What a picture of the chart over time shows: the machine, the days, the
// lane or the totals, and how many downloads.
QString StatisticsWindow::timelineCaption() const
{
    const QList<LedgerDownload> downloads = rangeDownloads();
    QDate first = m_firstDay->date(), last = m_lastDay->date();
    // The fields hold the real range only for a machine with chosen days. Otherwise the days come
    // from the first and last download, so a caption does not claim today merely because the field
    // shows it. Without downloads the null dates give empty text.
    if (!machineShown() || !m_daysChosen) {
        first = downloads.isEmpty() ? QDate() : downloads.constFirst().time.toLocalTime().date();
        last = downloads.isEmpty() ? QDate() : downloads.constLast().time.toLocalTime().date();
    }
    const QString format = QStringLiteral("yyyy-MM-dd");
    return tr("%1  %2 至 %3  %4  %5次下载")
        .arg(m_machines->currentText(), first.toString(format), last.toString(format), m_timelineLane->currentText())
        .arg(downloads.size());
}

// A machine's: every download in the range, more than the history lists.
void StatisticsWindow::exportCsv()
{
    // m_found lacks a baseline that was added to the list from outside the range, so such a
    // download is not in the file either.
    exportStatistics(m_form, StatisticsExport::Csv,
                     machineShown() ? downloadsCsvFile(m_found) : statisticsCsvFile(m_shown->downloads()));
}

void StatisticsWindow::exportPicture()
{
    // The tab in front decides which chart is exported. The other tab's page is the scroll area
    // around m_chart, so the test is made against m_timeTab.
    exportStatistics(m_form, StatisticsExport::Picture,
                     m_charts->currentWidget() == m_timeTab ? m_timeChart->png(timelineCaption())
                                                            : m_chart->png(m_shown->shownCaption()));
}

void StatisticsWindow::refresh()
{
    // Held to the end of the method: clear() and setCurrentRow() would otherwise emit
    // currentRowChanged, whose handler selects a row and calls refresh() again.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_shown->historyEntries());
    m_list->setCurrentRow(m_shown->shownIndex());

    const QList<QStringList> cells = m_shown->tableCells();
    // The rows must exist before setItem(), which ignores positions outside the table.
    m_table->setRowCount(int(cells.size()));
    for (int r = 0; r < cells.size(); ++r) {
        // The last row of the cells is drawn as the totals. With no rows the loop does not run.
        const bool totals = r == cells.size() - 1;
        for (int c = 0; c < cells.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(r).at(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (totals) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            // The table takes ownership of the item and deletes the one it replaces.
            m_table->setItem(r, c, item);
        }
    }

    // Null when there is no download to show; the chart then gets no rows and no mark. The null
    // test comes first in the condition below, so completeness is not asked for an entry that does
    // not exist.
    const StatisticsSnapshot *shown = m_shown->shown();
    m_chart->setRows(shown ? shown->rows : QList<StatisticsRow>());
    m_chart->setMark(shown && !m_shown->isComplete(m_shown->shownIndex()) ? StatisticsHistory::incompleteMark()
                                                                          : QString());
    showTimeline();
    const QStringList problems = m_shown->shownProblems();
    m_problems->setText(problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());

    const bool any = !m_shown->isEmpty();
    m_baseline->setEnabled(any);
    m_exportCsv->setEnabled(any);
    m_exportPicture->setEnabled(any);
}

// The order matters: the panel's width decides the window's minimum, that limits the new size, and
// the new size decides how far the window must move.
void StatisticsWindow::fitToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    // Noted before the window is resized and moved, since both lead back to followLateFrame(). It
    // then finds the same frame and does not call this method again.
    m_fittedFrame = frame;
    // On a narrow screen the history gives up width (its lines then scroll)
    // before the window reaches past the screen.
    const int besideHistory = layout()->minimumSize().width() - m_historyPanel->width();
    // With 1000 pixels of screen, a frame of 16 and 700 beside the panel, 284 are left for the
    // history. A usual width of 300 then shrinks to 284; with 900 beside it, 84 would be left and
    // the panel stops at 160.
    const int room = area.width() - frame.width() - besideHistory;
    // The inner min keeps the lower limit from exceeding the upper one, which std::clamp requires,
    // when the usual width is itself below 160.
    m_historyPanel->setFixedWidth(std::clamp(room, std::min(m_historyWidth, MinHistoryWidth), m_historyWidth));
    layout()->activate(); // the window's minimum follows the history's width before the resize
    // Only ever makes the window smaller; a size that fits stays as it is.
    resize(size().boundedTo(area.size() - frame));
    QRect outer = frameGeometry();
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    // Left and top are corrected last, so they win if the window is larger than the screen and its
    // upper left corner stays in view.
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    // For a window, move() places the outer corner with the frame, which is what the rectangle
    // holds.
    move(outer.topLeft());
}

// The frame is known once the window is shown, or even later: only then does
// the size given before show whether it reaches past the screen.
void StatisticsWindow::followLateFrame()
{
    // Moving or resizing by the operator leaves the frame as it was, so the window is not pulled
    // back then. A frame that differs from the one counted means the last fit used wrong numbers.
    if (isVisible() && frameGeometry().size() - size() != m_fittedFrame)
        fitToScreen();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    // Fits on each showing, so a screen that changed while the window was hidden is taken into
    // account.
    QWidget::showEvent(event);
    fitToScreen();
}

void StatisticsWindow::moveEvent(QMoveEvent *event)
{
    // A late frame may come with a move or with a resize, so both events check for it.
    QWidget::moveEvent(event);
    followLateFrame();
}

void StatisticsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followLateFrame();
}

} // namespace ld
