// The main window's construction and events: what each operator action and
// window event runs in the core.
#include "app/MainWindow.h"
#include "runtime/LinkRuntime.h"
#include "app/PasswordChangeDialog.h"
#include "app/PrizeGridView.h"
#include "app/HelpWindow.h"
#include "app/StatisticsWindow.h"
#include "runtime/StatisticsWatch.h"
#include "app/WindowFont.h"
#include "ledger/LedgerFileChoice.h"
#include "ledger/LedgerKeeper.h"

#include <utility>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTimer>

#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "settings/ModelSwitch.h"
#include "settings/StartUp.h"

namespace ld {

MainWindow::MainWindow(ShellHooks hooks, QWidget *parent, WorkingStateFolder folder)
    : QWidget(parent)
    , m_runtime(std::make_unique<LinkRuntime>())
    , m_effects(std::make_unique<ShellEffects>(m_runtime->adapter(), std::move(hooks)))
    , m_form(std::make_unique<MainForm>(*m_effects))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(m_form->windowCaption);
    setFont(windowFont());
    m_effects->setDialogParent(this);
    m_effects->setBeforeModal([this] {
        if (m_created)
            syncFromState();
    });
    resize(1111, DesignClientHeight);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("windowScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("windowContent"));
    m_scroll->setWidget(m_content);
    m_content->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The watch follows every download from the start, so that the history
    // holds the session's downloads however late the window is first opened.
    m_statisticsHistory = std::make_unique<StatisticsHistory>();
    m_statisticsWatch = std::make_unique<StatisticsWatch>(*m_form, *m_runtime);
    // The ledger opens on its own thread while the window is built.
    {
        DiskFileStore files;
        keepLedger(LedgerFileChoice(files).effective());
    }
    m_statisticsWatch->downloadEnded = [this](const StatisticsSnapshot &s) {
        recordDownload(s);
        if (m_statistics)
            m_statistics->addDownload(s);
        else
            m_statisticsHistory->add(s);
    };

    buildTopBar();
    buildGeneralSettings();
    buildPrizeBox();
    buildTicketTable();
    buildMonitor();
    buildSpeedPanel();
    buildRemoteKeys();
    bindEvents();

    m_form->workingStateInUserFolder = folder == WorkingStateFolder::UserFolder;
    m_form->recentPortsFile = defaultRecentPortsFile();
    m_effects->postponePortScan(true);
    startUp(*m_form);
    m_effects->postponePortScan(false);    // a refresh before the listing below scans at once
    setWindowTitle(m_form->windowCaption); // start-up may have said the window does not save
    m_created = true;
    m_runtime->followTimers();
    syncFromState();
    showMachineOfPort(true);
}

MainWindow::~MainWindow()
{
    // A name still asked for is the port's: what waits for it goes to the ledger.
    settleOpenQuestions();
}

void MainWindow::setRecentPortsFile(const QString &path)
{
    m_form->recentPortsFile = path;
}

QFont MainWindow::windowFont()
{
    return hostWindowFont();
}

void MainWindow::attachHelpWindow(HelpWindow *help)
{
    m_help = help;
    help->installEventFilter(this);
    syncFromState();
}

StatisticsWindow &MainWindow::statisticsWindow()
{
    if (!m_statistics)
        m_statistics = new StatisticsWindow(*m_form, *m_statisticsHistory, m_ledger.get(), this);
    return *m_statistics;
}

void MainWindow::showStatisticsWindow()
{
    StatisticsWindow &window = statisticsWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

void MainWindow::bindEvents()
{
    m_changeHandlers.insert(QStringLiteral("modelList"), applyModel);
    m_changeHandlers.insert(QStringLiteral("winProbability"), applyWinProbability);
    m_changeHandlers.insert(QStringLiteral("winStyle"), applyWinStyle);
    QStringList laneCountFollowers{QStringLiteral("laneCountList"), QStringLiteral("chaseLight"),
                                   QStringLiteral("runOption")};
    for (const QString &name : laneCountFollowers)
        m_changeHandlers.insert(name, applyLaneCount);
    m_exitHandlers.insert(QStringLiteral("laneCountList"), applyLaneCount);
    for (int n = 1; n <= 10; ++n) {
        for (const char *count : {"redSum", "redOut", "blueSum", "blueOut"}) {
            const QString name = MainForm::ticketControlName(n, count);
            m_changeHandlers.insert(name, applyLaneCount);
            m_exitHandlers.insert(name, applyLaneCount);
        }
    }
    m_exitHandlers.insert(QStringLiteral("resetTotalList"), normaliseResetTotal);

    // Link events and timer ticks: the runtime runs them; the window syncs after each.
    m_runtime->attach(*m_form, [this] {
        if (m_operatorAction)
            syncFromState();
        else
            syncChanged();
        m_statisticsWatch->update();
        recordUploadEnd();
    });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        applyAnchors();
        if (m_created)
            syncRightHandPanels();
    } else if (watched == m_content && event->type() == QEvent::Paint) {
        // The ports are listed on the next turn of the event loop, before any
        // input reaches the list, and never hold back the first paint.
        if (std::exchange(m_portScanDue, false))
            QTimer::singleShot(0, this, [this] { handle([&] { listPortsAfterStartUp(*m_form); }); });
    } else if (event->type() == QEvent::FocusOut) {
        // Exit fires when focus moves to another control of this window, not
        // when a popup opens or another window becomes active.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (auto *combo = qobject_cast<QComboBox *>(watched)) {
                if (auto h = m_exitHandlers.value(combo->objectName()))
                    handle([&] { h(*m_form); });
            }
        }
    } else if (watched == m_gridEditor && event->type() == QEvent::KeyPress
               && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                   || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)) {
        // Enter writes the value as leaving with the mouse does, and the
        // keyboard goes back to the table.
        if (m_form->gridEditor.visible) {
            handle([&] { commitGridEditor(*m_form); });
            m_grid->setFocus(Qt::OtherFocusReason);
        }
        return true;
    } else if (watched == m_gridEditor && event->type() == QEvent::KeyRelease) {
        handle([&] { limitPenValue(*m_form); });
    } else if (watched == m_gridEditor && event->type() == QEvent::Leave) {
        if (m_form->gridEditor.visible)
            handle([&] { commitGridEditor(*m_form); });
    } else if (watched == m_help && event->type() == QEvent::Hide) {
        m_form->helpWindow.visible = false;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    handle([&] { closeWindow(*m_form); });
    m_runtime->adapter().close();
    if (m_help)
        m_help->close();
    if (m_statistics)
        m_statistics->close();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followLateFrame();
    fitContent();
    if (m_created && isVisible()) {
        m_form->window = frameGeometry();
        m_appliedWindow = m_form->window;
        syncRightHandPanels();
    }
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followLateFrame();
    if (m_created && isVisible()) {
        m_form->window = frameGeometry();
        m_appliedWindow = m_form->window;
    }
}

// The operator changed a control: record the new value, then run its change handler.
void MainWindow::operatorChange(const QString &name, const std::function<void()> &record)
{
    handle([&] {
        record();
        if (auto h = m_changeHandlers.value(name))
            h(*m_form);
    });
}

// Every operator action runs the way link events do: through the runtime,
// which shows a handler's error, lets the timers follow, and then syncs.
void MainWindow::handle(const std::function<void()> &handler)
{
    // The operator may have changed a widget the handler then puts back:
    // only a whole sync sees that.
    const bool outer = std::exchange(m_operatorAction, true);
    m_runtime->run(handler);
    m_operatorAction = outer;
    if (m_created)
        followConnection();
}

} // namespace ld
