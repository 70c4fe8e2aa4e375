// The main window's construction and events: what each operator action and
// window event runs in the core.
#include "app/TForm1.h"
#include "app/LinkRuntime.h"
#include "app/PasswordChangeDialog.h"
#include "app/PrizeGridView.h"
#include "app/TForm2.h"
#include "app/WindowFont.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

#include "link/MonitoringPanel.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "settings/ModelSwitch.h"
#include "settings/StartUp.h"

TForm1::TForm1(ShellHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_runtime(std::make_unique<LinkRuntime>())
    , m_effects(std::make_unique<ShellEffects>(m_runtime->adapter(), std::move(hooks)))
    , m_form(std::make_unique<MainForm>(*m_effects))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(m_form->windowCaption);
    setFont(windowFont());
    m_effects->setDialogParent(this);
    m_effects->setBeforeModal([this] {
        if (m_created)
            syncFromState();
    });
    resize(1111, DesignClientHeight);

    buildTopBar();
    buildGeneralSettings();
    buildPrizeBox();
    buildTicketTable();
    buildMonitor();
    buildSpeedPanel();
    buildRemoteKeys();
    bindEvents();

    FormCreate(*m_form);
    m_created = true;
    m_runtime->followTimers();
    syncFromState();
}

TForm1::~TForm1() = default;

QFont TForm1::windowFont()
{
    return hostWindowFont();
}

void TForm1::attachHelpWindow(TForm2 *help)
{
    m_help = help;
    help->installEventFilter(this);
    syncFromState();
}

void TForm1::bindEvents()
{
    m_changeHandlers.insert(QStringLiteral("ComboBox_Type"), ComboBox_TypeChange);
    m_changeHandlers.insert(QStringLiteral("ComboBox_GL"), ComboBox_GLChange);
    m_changeHandlers.insert(QStringLiteral("ComboBox_YS"), ComboBox_YSChange);
    QStringList laneCountFollowers{QStringLiteral("ComboBox_Num"), QStringLiteral("ComboBox_SD"),
                                   QStringLiteral("ComboBox1")};
    for (const QString &name : laneCountFollowers)
        m_changeHandlers.insert(name, ComboBox_NumChange);
    m_exitHandlers.insert(QStringLiteral("ComboBox_Num"), ComboBox_NumChange);
    for (int n = 1; n <= 10; ++n) {
        for (const char *family : {"ComboBox_RedSum", "ComboBox_RedOut", "ComboBox_BlueSum", "ComboBox_BlueOut"}) {
            const QString name = QLatin1String(family) + QString::number(n);
            m_changeHandlers.insert(name, ComboBox_NumChange);
            m_exitHandlers.insert(name, ComboBox_NumChange);
        }
    }
    m_exitHandlers.insert(QStringLiteral("ComboBox12"), ComboBox12Exit);

    // Link events and timer ticks: the runtime runs them; the window syncs after each.
    m_runtime->attach(*m_form, [this] { syncFromState(); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Exit fires when focus moves to another control of this window, not
        // when a popup opens or another window becomes active.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (auto *combo = qobject_cast<QComboBox *>(watched)) {
                if (auto h = m_exitHandlers.value(combo->objectName()))
                    handle([&] { h(*m_form); });
            }
        }
    } else if (watched == m_hyEdit && event->type() == QEvent::KeyRelease) {
        handle([&] { HYEditKeyUp(*m_form); });
    } else if (watched == m_hyEdit && event->type() == QEvent::Leave) {
        if (m_form->HYEdit.visible)
            handle([&] { HYEditMouseLeave(*m_form); });
    } else if (watched == m_help && event->type() == QEvent::Hide) {
        m_form->Form2.visible = false;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    handle([&] { FormClose(*m_form); });
    m_runtime->adapter().close();
    if (m_help)
        m_help->close();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyAnchors();
    if (m_created && isVisible()) {
        m_form->window = frameGeometry();
        m_appliedWindow = m_form->window;
        syncRightHandPanels();
    }
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_created && isVisible()) {
        m_form->window = frameGeometry();
        m_appliedWindow = m_form->window;
    }
}

// The operator changed a control: record the new value, then run its change handler.
void TForm1::operatorChange(const QString &name, const std::function<void()> &record)
{
    handle([&] {
        record();
        if (auto h = m_changeHandlers.value(name))
            h(*m_form);
    });
}

// Every operator action runs the way link events do: through the runtime,
// which shows a handler's error, lets the timers follow, and then syncs.
void TForm1::handle(const std::function<void()> &handler)
{
    m_runtime->run(handler);
}
