#pragma once
// The main window: one MainWindow<Panel>.cpp per panel places its controls
// (MainWindowTopBar.cpp, MainWindowGeneralSettings.cpp, ...; MainWindowMonitor.cpp
// also syncs the memo), MainWindowBinding.cpp maps names to widgets and syncs
// them from the state, and MainWindow.cpp holds construction and events. It draws the core's controls at their places,
// forwards each operator action to its handler, and after every handler brings the widgets in line with the core's
// state with signals blocked, so that values set by the program never run a change handler.
#include <array>
#include <functional>
#include <memory>
#include <QHash>
#include <QSet>
#include <QRect>
#include <QWidget>

#include "app/ShellEffects.h"
#include "form/InterfaceLanguage.h"
#include "form/MainForm.h"
#include "ledger/LedgerRecords.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace ld {

class PrizeGridView;
class LinkRuntime;
class HelpWindow;
class LedgerKeeper;
enum class LedgerStatus;
class StatisticsHistory;
class StatisticsWatch;
class StatisticsWindow;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Where Config.ini is kept: the start-up directory (a start from a folder),
    // or the per-user folder (a start from the desktop menu, which gives none).
    enum class WorkingStateFolder {
        StartupDirectory,
        UserFolder,
    };
    explicit MainWindow(ShellHooks hooks = {}, QWidget *parent = nullptr,
                        WorkingStateFolder folder = WorkingStateFolder::StartupDirectory);
    ~MainWindow() override;

    void attachHelpWindow(HelpWindow *help);
    static QFont windowFont();

    MainForm &state() { return *m_form; }
    // The status the program ends with when the core asked for one (a failed
    // save at close) rather than the event loop's.
    std::optional<int> exitStatus() const { return m_effects->exitStatus(); }
    LinkRuntime &linkRuntime() { return *m_runtime; }
    // Built when first asked for: the statistics window costs memory at
    // start-up that a session without it never needs.
    StatisticsWindow &statisticsWindow();
    // The session's downloads, kept whether or not the window has been opened.
    const StatisticsHistory &statisticsHistory() const { return *m_statisticsHistory; }
    // The ledger every download and upload goes to.
    LedgerKeeper &ledger() { return *m_ledger; }
    // Brings every widget in line with the core's state; runs no handler.
    void syncFromState();
    // The same for the widgets whose state changed since the last sync: after
    // link events, which never touch a widget themselves and come by the
    // thousand in a long download.
    void syncChanged();
    // Runs an operator's handler on the core, then syncs.
    void handle(const std::function<void()> &handler);
    void operatorChange(const QString &name, const std::function<void()> &record);

    // Where the operator's language choice is kept (tests point it elsewhere).
    void setLanguageChoiceFile(const QString &path);
    // Where the network ports used lately are kept from one run to the next;
    // read once the window has appeared.
    void setRecentPortsFile(const QString &path);

    // The design's client height; anchored panels follow the difference.
    static constexpr int DesignClientHeight = 688;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    void buildLanguageMenu(QWidget *titleArea);
    void chooseLanguage(InterfaceLanguage language);
    void showChosenLanguage();
    void buildGeneralSettings();
    void buildPrizeBox();
    void buildTicketTable();
    void buildMonitor();
    void buildSpeedPanel();
    void buildRemoteKeys();
    void bindEvents();
    void showStatisticsWindow();
    void keepLedger(const QString &path);
    void buildLedgerFileEntry(QWidget *titleArea);
    void chooseLedgerFile();
    void ledgerOpened(LedgerStatus status, const QString &error);
    Connection connectionOf(const QString &port) const;
    void recordDownload(const StatisticsSnapshot &download);
    void recordUploadEnd();
    // Machines (MainWindowMachines.cpp): a connection the ledger does not know
    // is named by the operator the first time it is used.
    void followConnection();
    void checkMachine(const Connection &connection);
    void askMachineName(const Connection &connection);
    void nameMachine(const Connection &connection, const QString &name);
    void machineSettled(const QString &key);
    void keepRecord(const Connection &connection, std::function<void()> record);
    void showMachineOfPort(bool again = false);
    void settleOpenQuestions();

    QWidget *panel(const QString &name, QWidget *parent);
    QLabel *staticLabel(QWidget *parent, const QString &text, QRect geometry, const QString &name = {});
    QComboBox *comboBox(QWidget *parent, const QString &name, QRect geometry);
    QLineEdit *lineEdit(QWidget *parent, const QString &name, QRect geometry);
    QCheckBox *checkBox(QWidget *parent, const QString &name, QRect geometry);
    QPushButton *button(QWidget *parent, const QString &name, const QString &caption, QRect geometry,
                        std::function<void(MainForm &)> handler);
    void anchorBottom(QWidget *widget, int designHeight);
    void applyAnchors();
    bool liesOutsideWindow(const QString &panel) const;
    void syncRightHandPanels();
    void syncMemo();
    int dropEarliestMemoLines(); // how many it dropped
    void syncControls(bool onlyChanged);
    void syncWindowGeometry();
    void applyWindowGeometry(const QRect &outer);
    void fitContent();
    void followLateFrame();

    std::unique_ptr<LinkRuntime> m_runtime;
    std::unique_ptr<ShellEffects> m_effects;
    std::unique_ptr<MainForm> m_form;

    QHash<QString, QComboBox *> m_combos;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QWidget *> m_widgets; // panels, named labels and buttons
    QHash<QString, std::function<void(MainForm &)>> m_changeHandlers;
    QHash<QString, std::function<void(MainForm &)>> m_exitHandlers;
    QList<QPair<QWidget *, int>> m_bottomAnchored;

    // The controls lie on one page at the design's places; a window the
    // screen cuts smaller scrolls it.
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_statusLine = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_linkLight = nullptr;
    PrizeGridView *m_grid = nullptr;
    QLineEdit *m_gridEditor = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_memoNote = nullptr; // shown once the memo has dropped lines
    // What the memo widget shows of the state's text: up to which replacement,
    // and how much of it. The widget turns CR LF into one line break, so its
    // text never equals the state's and cannot be compared with it.
    int m_memoReplacements = -1;
    qsizetype m_memoShown = 0;
    HelpWindow *m_help = nullptr;
    // Follows every download, so that the statistics window's history holds
    // the session's downloads however late it is opened.
    std::unique_ptr<StatisticsWatch> m_statisticsWatch;
    std::unique_ptr<StatisticsHistory> m_statisticsHistory;
    StatisticsWindow *m_statistics = nullptr; // until first shown, none
    QPushButton *m_changePassword = nullptr;
    QString m_languageChoiceFile = LanguageChoice::defaultLocation();
    std::array<QAction *, 2> m_languageActions{}; // by InterfaceLanguage
    std::unique_ptr<LedgerKeeper> m_ledger;
    QLabel *m_machineLabel = nullptr;                           // the name of the port chooser's machine
    QString m_machineLabelPort;                                 // the port it shows the machine of
    QHash<QString, QString> m_machineNames;                     // by connection: the machines the ledger knows
    QSet<QString> m_machineQuestions;                           // connections looked up or asked about now
    QHash<QString, QList<std::function<void()>>> m_heldRecords; // until their connection's machine is settled
    int m_uploadEndsSeen = 0;
    bool m_uploadUnderWay = false; // an exchange was seen in a phase past its start

    // The control states the last sync drew.
    QHash<QString, ComboBoxState> m_appliedCombos;
    QHash<QString, EditState> m_appliedEdits;
    QHash<QString, CheckBoxState> m_appliedChecks;
    QHash<QString, WidgetState> m_appliedWidgets;
    QStringList m_appliedPortDetails;
    std::optional<LampColour> m_appliedLamp;

    QRect m_appliedWindow;
    QRect m_targetWindow;
    QSize m_appliedFrame; // the frame the target was applied with
    bool m_created = false;
    bool m_operatorAction = false; // handle() runs one
    bool m_portScanDue = true;     // start-up listed no port: the first paint comes first
};

} // namespace ld
