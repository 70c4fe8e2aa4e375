#pragma once
// The main window without its toolkit: the state of every control the logic
// reads or writes, the prize table, the frame store and the upload flags. It has
// one owner (the shell's MainWindow, or a test) and every handler operates on it.
#include <array>
#include <functional>
#include <optional>
#include <QCoreApplication>
#include <QHash>
#include <QRect>
#include <QString>

#include "form/Controls.h"
#include "form/Effects.h"
#include "form/HalfReadSettings.h"
#include "form/Model.h"
#include "form/PasswordStore.h"
#include "form/TicketRow.h"
#include "form/DiskFileStore.h"
#include "form/SettingsFrame.h"
#include "form/StatusNote.h"
#include "form/UploadState.h"
#include "form/PrizeEditHistory.h"
#include "form/PrizeGridShape.h"
#include "form/PrizeTable.h"

namespace ld {

// What waits for a port that opens while the window goes on (a network port).
enum class PortOpening {
    None,
    ForHolding, // the monitoring panel's port button
    ForUpload,
};

struct HelpWindowState {
    bool visible = false;
    int picture = 0; // 1..3: Image1..Image3 shown; 0 none yet
};

struct GridEditorState {
    bool visible = false;
    QString text = QStringLiteral("100"); // the pen value
    QRect geometry{100, 87, 60, 21};      // in the table box's coordinates
    int editColumn = 0;                   // EditCell
    int editRow = 0;
    int focusRequests = 0; // bumped when the editor takes the focus with its text selected
};

class MainForm {
    // The captions, labels and list entries it starts with are in the window's
    // language; no file or message on the wire takes them.
    Q_DECLARE_TR_FUNCTIONS(ld::MainForm)

public:
    explicit MainForm(Effects &effects);
    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;

    Effects &fx;

    // Window.
    QRect window{0, 0, 1127, 727}; // outer geometry
    QString windowCaption = tr("VK-抽奖控制器设置软件v2.0");

    // Top bar topBar.
    PanelState topBar;
    LabelState statusLine;                // StatusLine
    std::optional<StatusNote> statusNote; // what the line's own text of this tool reports
    ProgressBarState uploadProgress;
    ComboBoxState portList;  // port name
    QStringList portDetails; // beside each entry of portList: what the system says of it
    // Network ports (rfc2217://, tcp://) typed and opened this session, or
    // named by Config.ini, newest first: listed after the system's ports.
    QStringList recentNetworkPorts;
    // The per-user file that keeps recentNetworkPorts from one run to the
    // next; none: they last this run only. Never Config.ini, whose keys other
    // programs share.
    QString recentPortsFile;
    // A port being opened while the window goes on, and what waits for it.
    PortOpening portOpening = PortOpening::None;
    QString portOpeningName;
    ShapeState linkLight; // link light
    ComboBoxState modelList;
    std::optional<Model> model() const { return modelAt(modelList.itemIndex); }
    ButtonState advancedButton;
    bool advancedMode = false; // the advanced panels are shown
    LabelState passwordLabel;
    EditState passwordField;
    ButtonState passwordButton;

    // General settings generalPanel.
    PanelState generalPanel;
    ComboBoxState powerOnEffect;
    CheckBoxState powerOnSound;
    ComboBoxState drawEffect;
    CheckBoxState startSound;
    CheckBoxState stepSound;
    ComboBoxState winEffect;
    CheckBoxState winSound;
    ComboBoxState idleEffect;
    CheckBoxState advertSound;
    EditState timeoutSeconds;
    ComboBoxState chaseLight;
    LabelState chaseLightLabel;
    ComboBoxState runOption;
    LabelState runOptionLabel;
    ComboBoxState laneCountList;
    CheckBoxState displayOffOrBuzzer;
    ComboBoxState winStyle;
    ComboBoxState winProbability;
    ComboBoxState powerLossSave;
    ComboBoxState startMode;
    ComboBoxState stopMode;

    // Prize table box prizeBox.
    PanelState prizeBox;
    ComboBoxState resetTotalList; // reset total
    GridEditorState gridEditor;
    PrizeGridShape prizeGrid;
    PrizeTable prize;
    PrizeEditHistory prizeHistory;
    bool winTotalLocked = false;
    int simLaneCursor = 1;

    // Ticket table ticketPanel.
    PanelState ticketPanel;
    std::array<TicketRow, 10> ticket;
    CheckBoxState manualDraw;
    PanelState blueBallGroup;
    PanelState winSoundNotes;
    LabelState timeoutSoundNote;

    // Monitoring panel.
    PanelState monitorPanel;
    MemoState statisticsText{QStringLiteral("Memo1")}; // the text box's start text
    // The bytes the controller sent since the last statistics request went
    // out, as they came (the text box shows them decoded).
    QByteArray statisticsReceived;
    int statisticsRequests = 0; // counts the requests written, so a follower sees each new download begin
    // "下载数据" came while the line still carried an earlier answer: the
    // request goes out once the line has settled, checked at each tick.
    bool statisticsRequestWaiting = false;
    int statisticsRequestWaitedMs = 0;
    TimerState statisticsRequestTimer{false, 50};
    ButtonState portButton;
    bool portHeldOpen = false; // the panel's port button opened the port
    CheckBoxState autoDownload;
    TimerState autoDownloadTimer{false, 10000};
    // An automatic request fell due while an upload ran; it goes out when the
    // exchange has ended.
    bool statisticsRequestHeld = false;

    // Advanced panels.
    PanelState speedPanel;
    LabelState lastReplyHex;
    EditState acceleration, deceleration, speedStep, holdRounds, fastestSpeed, slowestSpeed, initialSpeed;
    PanelState remoteKeyPanel;
    std::array<ComboBoxState, 12> remoteKeys; // Key1 first .. Key4 third

    // Upload exchange.
    TimerState probeTimer{false, 1000};
    TimerState sendTimeoutTimer{false, 1000};
    UploadState upload;
    SettingsFrame frame;

    QString startupDirectory;
    // The Config.ini in use, chosen at start-up: in the start-up directory, or
    // in the per-user folder when that directory takes no file.
    QString workingStateFile;
    // Started where the start-up directory is no folder of the operator's (the
    // desktop menu starts in the home folder): Config.ini is kept in the
    // per-user folder, as when the start-up directory takes no file.
    bool workingStateInUserFolder = false;
    // False when another window held Config.ini at start and the operator chose
    // to open without saving: the close leaves the file to that window.
    bool savesWorkingState = true;
    // Config.ini named no port: the port is the first-run default ("COM1"),
    // which start-up replaces when the system lists no such port.
    bool portIsFirstRunDefault = false;
    // The last settings file read stopped at a value that did not convert.
    std::optional<HalfReadSettings> halfRead;
    // Reads and writes settings documents and the offline file whole; a test may
    // point it at a double that fails on demand.
    FileStore *files = &m_diskFiles;
    PasswordStore advancedPassword; // salted digest in the tool's own settings file

    HelpWindowState helpWindow;

    // Lookup by control name, for the settings document, the shell's binding and
    // tests. Pointers stay valid for the life of the form.
    ComboBoxState *comboBox(const QString &name) const { return m_combos.value(name); }
    EditState *edit(const QString &name) const { return m_edits.value(name); }
    CheckBoxState *checkBox(const QString &name) const { return m_checks.value(name); }
    WidgetState *widget(const QString &name) const { return m_widgets.value(name); }
    const QHash<QString, ComboBoxState *> &comboBoxes() const { return m_combos; }
    const QHash<QString, EditState *> &edits() const { return m_edits; }
    const QHash<QString, CheckBoxState *> &checkBoxes() const { return m_checks; }
    const QHash<QString, WidgetState *> &widgets() const { return m_widgets; }

    static QString remoteKeyName(int index); // 0..11 -> "remoteKey1_1" ..
    // A control of mode row 1..10 of the ticket table: "mode3.redSum".
    static QString ticketControlName(int mode, const char *field);
    static const QStringList &speedEditNames();
    // acceleration, deceleration, speedStep, holdRounds, fastestSpeed, slowestSpeed, initialSpeed
    std::array<EditState *, 7> speedEdits();
    // The speeds a field takes when nothing else is known, and "恢复默认"'s preset.
    static constexpr std::array<int, 7> DefaultSpeeds{100, 30, 1, 3, 50, 80, 700};

    // Runs an operator's handler: a conversion error (or any other error) ends
    // it with a message box showing the error, and the program goes on. Then
    // a status note whose condition is over leaves the status line.
    void runHandler(const std::function<void()> &handler);
    void showError(const QString &text);

private:
    DiskFileStore m_diskFiles;
    void registerControls();
    QHash<QString, ComboBoxState *> m_combos;
    QHash<QString, EditState *> m_edits;
    QHash<QString, CheckBoxState *> m_checks;
    QHash<QString, WidgetState *> m_widgets;
};

} // namespace ld
