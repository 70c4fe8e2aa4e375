// The main window's layout: every panel and control at its place.
#include "app/MainWindow.h"
#include "app/PasswordChangeDialog.h"
#include "app/HelpWindow.h"
#include "app/PrizeGridView.h"
#include "app/StatisticsWindow.h"
#include "runtime/StatisticsWatch.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLocale>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QTimer>

#include "files/OfflineFile.h"
#include "form/DiskFileStore.h"
#include "form/SharedTexts.h"
#include "files/SettingsCommands.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "prize/DrawSimulation.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "prize/PrizeTableEdits.h"
#include "settings/AdvancedMode.h"
#include "settings/HelpButtons.h"
#include "settings/SpeedPresets.h"

namespace ld {

namespace {

// RowStep is one pixel more than this, so the controls of neighbouring rows stay one pixel apart.
constexpr int RowHeight = 21;
// The two panels' send buttons.
QString sendCaption()
{
    // A free function has no tr() of its own, so the context is spelled out. It has to match the
    // window's class name, or the lookup finds no translation and the Chinese source text is
    // shown.
    return QCoreApplication::translate("ld::MainWindow", "发送设置");
}
// The distance between the tops of two rows: row r starts r * 22 pixels below the first one.
constexpr int RowStep = 22;

// With this interval an adapter plugged in or removed shows in the list after about two seconds,
// or later if the list is open at that moment.
constexpr int PortPollMs = 2000;

// A port list entry: the name, which alone is stored and opened, with what
// the system says of the port beside it.
class PortEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Changes the text in the style option, which is used for painting and measuring. The item in
    // the model keeps the bare name: an entry "COM3" with details "USB Serial" is drawn as "COM3
    // USB Serial", while reading the entry still gives "COM3".
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Has to come first: the base class fills option->text from the index and would overwrite
        // anything appended before it.
        QStyledItemDelegate::initStyleOption(option, index);
        // An entry without this role gives an invalid QVariant, whose string is empty, so the bare
        // name is drawn.
        const QString details = index.data(Qt::UserRole).toString();
        if (!details.isEmpty())
            option->text += QStringLiteral("   ") + details;
    }
};

// A control's place inside its panel, by objectName.
struct Place {
    // Doubles as the key that placeOf searches for, so it has to be spelled exactly as in the
    // call.
    const char *name;
    QRect geometry;
};

// Walks the table from the start and returns the first entry whose name has the same characters;
// the array size N is deduced from the argument. An unknown name stops a debug build at the
// assertion, with the name in its message. A release build, where the assertion is compiled out,
// gets an empty rectangle, so the control has no size.
template <std::size_t N> QRect placeOf(const Place (&table)[N], const char *name)
{
    for (const Place &p : table) {
        if (qstrcmp(p.name, name) == 0)
            return p.geometry;
    }
    Q_ASSERT_X(false, "placeOf", name);
    return {};
}

// topBar, the top bar.
const Place TopBar[] = {
    {"statusLine", {8, 6, 290, 36}}, // two lines: a failed upload's second says what it left behind
    {"uploadProgress", {300, 16, 110, 16}},
    {"passwordLabel", {416, 12, 76, RowHeight}},
    {"passwordField", {492, 12, 80, RowHeight}},
    {"passwordButton", {576, 11, 50, 24}},
    {"changePasswordButton", {552, 11, 104, 24}},
    {"refreshPortsButton", {8, 46, 104, 26}},
    {"portList", {116, 47, 100, RowHeight + 2}},
    {"linkLight", {220, 51, 16, 16}},
    {"LabelFor_modelList", {242, 47, 76, RowHeight + 2}},
    {"modelList", {318, 47, 126, RowHeight + 2}},
    {"advancedButton", {450, 46, 96, 26}},
    {"monitorButton", {552, 46, 104, 26}},
};

// generalPanel, one row per setting: its label and list (or field) at the left,
// the flag or buttons that belong to the row at the right.
struct SettingRow {
    // Sets the height through rowY, and rowButtons compares it with 10 and 12. Renumbering a row
    // therefore also decides which buttons stand beside it.
    int row;
    // Looked up in the form as an edit first and as a combo box otherwise, so it has to be the
    // name of one of the two. It also becomes part of the label's object name.
    const char *setting; // list or field; null for a row with a flag only
    const char *flag;    // check box beside it, if any
};
// The order of the entries is the order of creation and with it the tab order. Three places
// outside the table count on its numbers: the "s" beside row 5, the buttons beside rows 10 and 12,
// and the command buttons, which start at row 14, the first one free.
const SettingRow GeneralSettingRows[] = {
    {0, "powerOnEffect", "powerOnSound"},
    {1, "drawEffect", "startSound"},
    {2, nullptr, "stepSound"},
    {3, "winEffect", "winSound"},
    {4, "idleEffect", "advertSound"},
    {5, "timeoutSeconds", nullptr},
    {6, "chaseLight", nullptr},
    {7, "runOption", nullptr},
    {8, "laneCountList", "displayOffOrBuzzer"},
    {9, "winStyle", nullptr},
    {10, "winProbability", nullptr},
    {11, "powerLossSave", nullptr},
    {12, "startMode", nullptr},
    {13, "stopMode", nullptr},
};
// Top of row 0. Row 5, for example, starts at 18 + 5 * 22 = 128.
constexpr int GeneralFirstRowY = 18;
// The three rectangles of a row share y and follow each other: the label covers x 6 to 70, the
// control 70 to 150, the flag 154 to 336. Widening one means moving the next.
constexpr QRect settingLabelAt(int y)
{
    return {6, y, 64, RowHeight};
}
constexpr QRect settingControlAt(int y)
{
    return {70, y, 80, RowHeight};
}
constexpr QRect settingFlagAt(int y)
{
    return {154, y, 182, RowHeight};
}

} // namespace

// Creates the bar's controls with captions from the form and places from TopBar. Buttons hand
// their action to button(), while connections made by hand wrap theirs in handle(). It ends with
// the language menu, which fills m_languageActions; setLanguageChoiceFile depends on that.
void MainWindow::buildTopBar()
{
    QWidget *bar = panel(QStringLiteral("topBar"), m_content);

    m_statusLine
        = staticLabel(bar, m_form->statusLine.caption, placeOf(TopBar, "statusLine"), QStringLiteral("statusLine"));
    m_statusLine->setStyleSheet(QStringLiteral("color: red;"));
    // Together with the 36 pixel height this lets a long message run on to a second line.
    m_statusLine->setWordWrap(true);
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("uploadProgress"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(placeOf(TopBar, "uploadProgress"));

    staticLabel(bar, m_form->passwordLabel.caption, placeOf(TopBar, "passwordLabel"), QStringLiteral("passwordLabel"));
    QLineEdit *password = lineEdit(bar, QStringLiteral("passwordField"), placeOf(TopBar, "passwordField"));
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*', not the style's dot
    button(bar, QStringLiteral("passwordButton"), m_form->passwordButton.caption, placeOf(TopBar, "passwordButton"),
           submitAdvancedPassword);
    // Enter in the field does the same as a click on passwordButton.
    connect(password, &QLineEdit::returnPressed, this, [this] { handle([&] { submitAdvancedPassword(*m_form); }); });
    // Offered in advanced mode only, in the place of the then hidden password row.
    m_changePassword = new QPushButton(tr("修改密码"), bar);
    m_changePassword->setObjectName(QStringLiteral("changePasswordButton"));
    // This rectangle starts at x 552 and overlaps both the password field (492 to 572) and its
    // button (576 to 626), so it must not be visible together with them.
    m_changePassword->setGeometry(placeOf(TopBar, "changePasswordButton"));
    m_changePassword->setAutoDefault(false);
    m_changePassword->hide();
    connect(m_changePassword, &QPushButton::clicked, this, [this] {
        // exec() blocks until the dialog is closed, and the dialog lives until the end of this
        // lambda, so both entries can still be read from it. Cancelling leaves the form untouched.
        PasswordChangeDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            handle([&] { changeAdvancedPassword(*m_form, dialog.newPassword(), dialog.repeated()); });
    });

    button(bar, QStringLiteral("refreshPortsButton"), tr("串口号刷新--->"), placeOf(TopBar, "refreshPortsButton"),
           refreshPortList);
    QComboBox *ports = comboBox(bar, QStringLiteral("portList"), placeOf(TopBar, "portList"));
    // setItemDelegate does not take ownership; the parent given here is what deletes the delegate
    // along with the list.
    ports->setItemDelegate(new PortEntryDelegate(ports));
    // The closed box is 100 pixels wide, enough for a name. The popup needs more room for the
    // details that the delegate appends.
    ports->view()->setMinimumWidth(360);
    // Adapters come and go: the list follows, polled (bench/MainWindowBench's
    // BM_PortEnumeration measures one enumeration). An open list is left
    // alone while the operator picks from it.
    auto *portPoll = new QTimer(this);
    portPoll->setObjectName(QStringLiteral("portPollTimer"));
    portPoll->setInterval(PortPollMs);
    // The visibility test comes first, so the ports are not even enumerated while the popup is
    // open. handle() runs only when the form's list differs from the ports found, so an unchanged
    // system costs one comparison per tick.
    connect(portPoll, &QTimer::timeout, this, [this, ports] {
        if (!ports->view()->isVisible() && !portListShows(*m_form, m_effects->availablePorts()))
            handle([&] { followAvailablePorts(*m_form); });
    });
    portPoll->start();
    m_linkLight = new QWidget(bar);
    m_linkLight->setObjectName(QStringLiteral("linkLight"));
    m_linkLight->setGeometry(placeOf(TopBar, "linkLight"));
    staticLabel(bar, m_form->modelList.label, placeOf(TopBar, "LabelFor_modelList"));
    comboBox(bar, QStringLiteral("modelList"), placeOf(TopBar, "modelList"));
    QPushButton *advanced = button(bar, QStringLiteral("advancedButton"), m_form->advancedButton.caption,
                                   placeOf(TopBar, "advancedButton"), toggleAdvancedMode);
    // The password row appears to be typed into.
    connect(advanced, &QPushButton::clicked, password, [this, password] {
        // Qt calls slots in the order they were connected. This one is added after button() has
        // returned, so it sees the visibility that toggleAdvancedMode left behind: the field takes
        // the focus when the click has just revealed it, and not when it is hidden.
        if (m_form->passwordField.visible) {
            password->setFocus(Qt::OtherFocusReason);
            password->selectAll();
        }
    });
    button(bar, QStringLiteral("monitorButton"), tr("查询实时数据"), placeOf(TopBar, "monitorButton"),
           openMonitorPanel);
    buildLanguageMenu(bar);
}

// The language is chosen from the title area's context menu, so that it covers
// no control. Each entry is the language's own name, readable whatever the
// window speaks now.
void MainWindow::buildLanguageMenu(QWidget *titleArea)
{
    // With this policy Qt builds the context menu from the widget's own actions, so addAction
    // below is all it takes to add an entry.
    titleArea->setContextMenuPolicy(Qt::ActionsContextMenu);
    titleArea->setToolTip(tr("右键单击此处可选择界面语言（Language）"));
    // An action group is exclusive by default: checking one language unchecks the other.
    auto *group = new QActionGroup(titleArea);
    const std::pair<InterfaceLanguage, QString> entries[] = {
        {InterfaceLanguage::Chinese, QStringLiteral("中文")},
        {InterfaceLanguage::English, QStringLiteral("English")},
    };
    for (const auto &[language, name] : entries) {
        auto *action = new QAction(name, group);
        action->setObjectName(language == InterfaceLanguage::English ? QStringLiteral("chooseEnglish")
                                                                     : QStringLiteral("chooseChinese"));
        action->setCheckable(true);
        titleArea->addAction(action);
        // The enum value is the index, here and in showChosenLanguage, so the array needs a slot
        // for each InterfaceLanguage value.
        m_languageActions[std::size_t(language)] = action;
        // triggered comes from the operator's choice and not from setChecked, so
        // showChosenLanguage can move the check mark without saving a choice again. The language
        // is copied into a capture of its own because a structured binding cannot be captured by
        // name before C++20.
        connect(action, &QAction::triggered, this, [this, language = language] { chooseLanguage(language); });
    }
    // Must follow the loop, since it uses the actions stored there.
    showChosenLanguage();
}

// Call it after the top bar is built: showChosenLanguage dereferences the menu's actions. The mark
// is set again because the new file may hold another choice than the one shown so far.
void MainWindow::setLanguageChoiceFile(const QString &path)
{
    m_languageChoiceFile = path;
    showChosenLanguage();
}

// Reads the choice from the file on each call instead of keeping a copy, so the mark follows what
// is stored. The system's language list is passed along to effective(), which settles the language
// to mark.
void MainWindow::showChosenLanguage()
{
    DiskFileStore files;
    const InterfaceLanguage language
        = LanguageChoice(files, m_languageChoiceFile).effective(QLocale::system().uiLanguages());
    m_languageActions[std::size_t(language)]->setChecked(true);
}

// The captions were made in the language the window started in; a new
// language takes effect at the next start, and the box says so.
void MainWindow::chooseLanguage(InterfaceLanguage language)
{
    DiskFileStore files;
    QString error;
    if (!LanguageChoice(files, m_languageChoiceFile).choose(language, &error)) {
        // The click has already moved the check mark to the new entry. As nothing was saved, the
        // mark goes back to the language still in effect.
        showChosenLanguage();
        m_effects->showMessage(
            {tr("无法保存界面语言的选择：%1").arg(error), SharedTexts::errorCaption(), MessageIcon::Error, false});
        // Without this return the operator would be told of a change at the next start that was
        // not stored.
        return;
    }
    const QString text = language == InterfaceLanguage::English ? tr("下次启动本程序时，界面将使用英文（English）。")
                                                                : tr("下次启动本程序时，界面将使用中文。");
    m_effects->showMessage({text, SharedTexts::informationCaption(), MessageIcon::Information, false});
}

// Walks GeneralSettingRows and creates for each row the label, the control, the flag and then any
// buttons. The two renamed labels and the command buttons come after the loop, because they build
// on its widgets and on its last row.
void MainWindow::buildGeneralSettings()
{
    QWidget *box = panel(QStringLiteral("generalPanel"), m_content);
    anchorBottom(box, m_form->generalPanel.geometry.height());

    const auto rowY = [](int r) { return GeneralFirstRowY + r * RowStep; };
    // The buttons that share a row, created right after it so that the tab
    // order follows the rows.
    const auto rowButtons = [&](int r) {
        // The buttons are 24 pixels high in rows of 21, so they start one pixel higher to sit
        // centred. They reach slightly into the next row, which is free at the right for both 11
        // and 13.
        const int y = rowY(r) - 1;
        if (r == 10) {
            button(box, QStringLiteral("simulateButton"), tr("测试概率"), {154, y, 88, 24}, simulateDraws);
            button(box, QStringLiteral("clearDataButton"), tr("清除数据"), {246, y, 88, 24}, clearPrizeData);
        } else if (r == 12) {
            QPushButton *help = button(box, QStringLiteral("generalHelpButton"), HelpWindow::title(), {154, y, 88, 24},
                                       showGeneralSettingsHelp);
            help->setStyleSheet(QStringLiteral("color: red;"));
        }
    };
    for (const SettingRow &row : GeneralSettingRows) {
        const int y = rowY(row.row);
        if (row.setting) {
            const QString name = QString::fromLatin1(row.setting);
            // edit() gives null for a name that is not an edit; that result alone decides between
            // field and list, for the label text as well as for the widget.
            const bool isEdit = m_form->edit(name) != nullptr;
            const QString text = isEdit ? m_form->edit(name)->label : m_form->comboBox(name)->label;
            // The prefix keeps the label's name apart from the control's, and the loop further
            // down finds two of the labels by it.
            QLabel *label = staticLabel(box, text, settingLabelAt(y), QStringLiteral("LabelFor_") + name);
            // The casts are needed because the two branches yield different pointer types, and the
            // conditional operator finds no common one by itself.
            QWidget *control = isEdit ? static_cast<QWidget *>(lineEdit(box, name, settingControlAt(y)))
                                      : static_cast<QWidget *>(comboBox(box, name, settingControlAt(y)));
            label->setBuddy(control);
        }
        if (row.flag)
            checkBox(box, QString::fromLatin1(row.flag), settingFlagAt(y));
        // Called for every row, also those without a setting; rows other than 10 and 12 get
        // nothing from it.
        rowButtons(row.row);
    }
    // The unit of timeoutSeconds, which is row 5 of the table. If that setting moves, this number
    // has to move with it.
    staticLabel(box, QStringLiteral("s"), {154, rowY(5), 12, RowHeight});
    // Two row labels are controls of their own: the logic enables them with their list.
    for (const auto &[list, label] :
         {std::pair{"LabelFor_chaseLight", "chaseLightLabel"}, std::pair{"LabelFor_runOption", "runOptionLabel"}}) {
        // Searches by the name given in the loop above, so it has to run before the renaming. The
        // result is used unchecked, which requires chaseLight and runOption to remain in the table
        // as settings.
        QLabel *w = findChild<QLabel *>(QLatin1String(list));
        w->setObjectName(QLatin1String(label));
        // Entered under the new name, so that a lookup of chaseLightLabel or runOptionLabel in
        // m_widgets finds the label.
        m_widgets.insert(QLatin1String(label), w);
    }
    // 18 + 14 * 22 + 2 = 328, just below row 13. The second line of buttons follows 30 pixels
    // further down, at 358.
    const int commandsY = rowY(14) + 2;
    button(box, QStringLiteral("offlineFileButton"), tr("保存脱机设置文件"), {6, commandsY, 144, 26}, writeOfflineFile);
    button(box, QStringLiteral("sendSettingsButton"), sendCaption(), {154, commandsY, 180, 26}, startUpload);
    button(box, QStringLiteral("saveSettingsButton"), tr("保存设置"), {6, commandsY + 30, 144, 26}, saveSettings);
    button(box, QStringLiteral("loadSettingsButton"), tr("调取设置"), {154, commandsY + 30, 180, 26}, loadSettings);

    QPushButton *help2
        = button(box, QStringLiteral("prizeHelpButton"), HelpWindow::title(), {585, 1, 74, 21}, showPrizeTableHelp);
    help2->setStyleSheet(QStringLiteral("color: red;"));
}

// Creates the prize table, the one line edit that serves all its cells, and the signals that join
// them. The view reports what the operator did, a function changes the form inside handle(), and
// the lambdas here then adjust focus and scrolling to the result.
void MainWindow::buildPrizeBox()
{
    // The parent is looked up by name, so buildGeneralSettings has to run before this method.
    QWidget *box = panel(QStringLiteral("prizeBox"), m_widgets.value(QStringLiteral("generalPanel")));
    anchorBottom(box, m_form->prizeBox.geometry.height());

    staticLabel(box, tr("抽奖参数重置总数一般设置成最大65,535:"), {6, 16, 312, 18});
    // This label, the list and the label after it read as one sentence with the number in the
    // middle. A translation has to keep that split.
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
    // Lets digits through and also an empty text. It sets no upper limit, so a value of any length
    // can be typed here.
    m_gridEditor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_gridEditor));
    m_gridEditor->setStyleSheet(QStringLiteral("background: green; color: white;"));
    // Sends the editor's events through this window's eventFilter before the editor sees them.
    m_gridEditor->installEventFilter(this);
    m_gridEditor->hide();
    // Keeps the form's copy equal to the widget. textChanged also fires when the text is set by
    // code, not just on typing.
    connect(m_gridEditor, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->gridEditor.text = text; });
    connect(m_grid, &PrizeGridView::cellMouseReleased, this,
            [this](MouseButton buttonReleased, int column, int row, QRect cell) {
                // focusRequests is compared before and after the call to learn whether this very
                // call asked for the focus. If it goes from 3 to 4 the editor takes the focus; if
                // it stays at 3 the focus remains where it was.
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
        // After the move, so that editRow is already the new row.
        m_grid->scrollToRow(m_form->gridEditor.editRow);
    });
    connect(m_grid, &PrizeGridView::clearCellRequested, this, [this] { handle([&] { clearCellAtCursor(*m_form); }); });
    connect(m_grid, &PrizeGridView::pasteRequested, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        handle([&] { pastePrizeBlock(*m_form, text); });
    });
    connect(m_grid, &PrizeGridView::editRequested, this, [this](const QString &typed) {
        // Scrolling comes before cellRect: the editor is placed by that rectangle, and scrolling
        // afterwards would move the cell away from under it.
        m_grid->scrollToRow(m_form->gridEditor.editRow);
        const QRect cell = m_grid->cellRect(m_form->gridEditor.editColumn, m_form->gridEditor.editRow);
        const int focusRequests = m_form->gridEditor.focusRequests;
        handle([&] { openGridEditor(*m_form, cell, typed); });
        // An unchanged count means that no editing was asked for, so the keyboard stays with the
        // grid.
        if (m_form->gridEditor.focusRequests == focusRequests)
            return;
        m_gridEditor->setFocus(Qt::OtherFocusReason);
        // Opened without a character, the whole value is selected and the next key replaces it.
        // Opened by typing, the cursor goes to the end instead: after "5" a "7" gives "57", while
        // a selection would lose the 5.
        if (typed.isEmpty())
            m_gridEditor->selectAll();
        else
            m_gridEditor->end(false);
    });
    // Outside the text fields, which keep their own undo.
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, [this] { handle([&] { undoPrizeEdit(*m_form); }); });
    // Both keys operators know it by, where the system's binding has only one
    // (X11 gives Ctrl+Shift+Z alone, Windows Ctrl+Y first).
    auto *redo = new QShortcut(this);
    redo->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redo, &QShortcut::activated, this, [this] { handle([&] { redoPrizeEdit(*m_form); }); });
}

// Lays out ten rows of fields below a line of headings, then the notes on audio files, the manual
// draw flag and the buttons. Headings and fields repeat the same x values, so a column is moved by
// changing both.
void MainWindow::buildTicketTable()
{
    QWidget *box = panel(QStringLiteral("ticketPanel"), m_content);
    anchorBottom(box, m_form->ticketPanel.geometry.height());

    // Columns: mode label, then the row's fields; the blue-ball columns and the
    // append flag sit in blueBallGroup at the right.
    const int headerY = 16, firstRowY = 36;
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::PowerOnEffect), {50, headerY, 84, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::DrawEffect), {138, headerY, 84, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::WinEffect), {226, headerY, 60, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::Timeout), {290, headerY, 60, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::TimeoutEffect), {352, headerY, 84, 18});
    staticLabel(box, tr("红球总数/出奖数"), {440, headerY, 100, 18});

    QWidget *blue = panel(QStringLiteral("blueBallGroup"), box);
    // The group starts 4 pixels down in the panel. Its children therefore subtract 4 from headerY
    // and y to stand level with the columns at the left.
    blue->setGeometry(540, 4, 122, 320);
    staticLabel(blue, tr("蓝球总数/出奖数"), {2, headerY - 4, 94, 18});
    staticLabel(blue, tr("追加"), {96, headerY - 4, 26, 18});

    // Counts from 1, because n is both the number shown and the one that ticketControlName builds
    // the control's name from.
    for (int n = 1; n <= 10; ++n) {
        const int y = firstRowY + (n - 1) * RowStep;
        const QString s = QString::number(n);
        staticLabel(box, tr("模式") + s, {6, y, 42, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "powerOnEffect"), {50, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "drawEffect"), {138, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "winEffect"), {226, y, 60, RowHeight});
        lineEdit(box, MainForm::ticketControlName(n, "timeoutSeconds"), {290, y, 40, RowHeight});
        staticLabel(box, tr("秒"), {332, y, 16, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "timeoutEffect"), {352, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "redSum"), {440, y, 46, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "redOut"), {488, y, 46, RowHeight});
        comboBox(blue, MainForm::ticketControlName(n, "blueSum"), {2, y - 4, 46, RowHeight});
        comboBox(blue, MainForm::ticketControlName(n, "blueOut"), {50, y - 4, 46, RowHeight});
        QCheckBox *append = checkBox(blue, MainForm::ticketControlName(n, "append"), {100, y - 4, 20, RowHeight});
        // The box is 20 pixels wide and stands under a shared heading; this name tells a screen
        // reader which row it belongs to.
        append->setAccessibleName(tr("模式%1 追加").arg(n));
    }
    // 36 + 10 * 22 = 256, the first line below row 10. Everything further down is placed relative
    // to it.
    const int notesY = firstRowY + 10 * RowStep;
    staticLabel(blue, QStringLiteral("230.mp3  231.mp3"), {2, notesY - 2, 118, 18});
    staticLabel(blue, QStringLiteral("232.mp3  233.mp3"), {2, notesY + 16, 118, 18});
    staticLabel(blue, QStringLiteral("220.mp3"), {2, notesY + 34, 118, 18});

    QWidget *scratch = panel(QStringLiteral("winSoundNotes"), box);
    // The same rectangle as blueBallGroup. The two are alternatives: being created later, this one
    // would cover the other if both were visible.
    scratch->setGeometry(540, 4, 122, 320);
    const QStringList notes{tr("中奖音频：放01/目录内"), QStringLiteral("001.mp3"), QStringLiteral("002.mp3"),
                            QStringLiteral("003.mp3"),   QStringLiteral("xxx.mp3"), tr("结束音频：211.mp3")};
    for (int i = 0; i < notes.size(); ++i) {
        // The first note may wrap, so it is 38 pixels high and takes two steps of 20: note 0 is at
        // 14, note 1 at 54, note 5 at 134.
        QLabel *note = staticLabel(scratch, notes.at(i), {4, 14 + (i ? i + 1 : 0) * 20, 116, i ? 18 : 38});
        note->setWordWrap(true);
    }

    staticLabel(box, tr("抽奖音频文件： 放01 目录内"), {6, notesY + 2, 200, 18});
    staticLabel(box, tr("音频文件："), {210, notesY + 2, 70, 18});
    staticLabel(box, QStringLiteral("200.mp3"), {280, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("201.mp3"), {340, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("202.mp3"), {400, notesY + 2, 60, 18});
    staticLabel(box, tr("超时音频：放02/目录内，循环播放所有mp3"), {6, notesY + 22, 300, 18});
    staticLabel(box, m_form->timeoutSoundNote.caption, {310, notesY + 22, 60, 18}, QStringLiteral("timeoutSoundNote"));

    checkBox(box, QStringLiteral("manualDraw"), {6, notesY + 46, 652, RowHeight});
    const int buttonsY = notesY + 72;
    // Starts the same startUpload as the general panel's send button; loading and saving have
    // functions of their own for this panel.
    button(box, QStringLiteral("sendTicketSettingsButton"), sendCaption(), {6, buttonsY, 140, 26}, startUpload);
    button(box, QStringLiteral("loadTicketSettingsButton"), tr("打开设置文件"), {152, buttonsY, 140, 26},
           loadTicketSettings);
    button(box, QStringLiteral("saveTicketSettingsButton"), tr("保存设置文件"), {298, buttonsY, 140, 26},
           saveTicketSettings);
}

// Builds the row of controls and the text area, and joins the statistics window to the watch that
// feeds it.
void MainWindow::buildMonitor()
{
    QWidget *box = panel(QStringLiteral("monitorPanel"), m_content);
    anchorBottom(box, m_form->monitorPanel.geometry.height());

    button(box, QStringLiteral("portButton"), m_form->portButton.caption, {8, 18, 96, 26}, togglePort);
    button(box, QStringLiteral("downloadButton"), tr("下载数据"), {110, 18, 96, 26}, requestStatistics);
    button(box, QStringLiteral("closeMonitorButton"), tr("关闭"), {212, 18, 96, 26}, closeMonitorPanel);
    checkBox(box, QStringLiteral("autoDownload"), {320, 20, 100, RowHeight});
    // button() is handed its action directly; for this check box the action is entered by name in
    // m_changeHandlers.
    m_changeHandlers.insert(QStringLiteral("autoDownload"), autoDownloadToggled);

    // In the free room right of the row of controls, which it shares.
    m_statistics = new StatisticsWindow(*m_form, this);
    m_statisticsWatch = std::make_unique<StatisticsWatch>(*m_form, *m_runtime);
    // Set once m_statistics exists, since the callback hands each finished download straight to
    // that window.
    m_statisticsWatch->downloadEnded = [this](const StatisticsSnapshot &s) { m_statistics->addDownload(s); };
    button(box, QStringLiteral("statisticsButton"), StatisticsWindow::title(), {428, 18, 96, 26}, [this](MainForm &) {
        // show() alone does nothing for a window that is already open, perhaps behind others; the
        // two calls after it bring it to the front.
        m_statistics->show();
        m_statistics->raise();
        m_statistics->activateWindow();
    });

    m_memo = new QPlainTextEdit(box);
    m_memo->setObjectName(QStringLiteral("statisticsText"));
    m_memo->setAccessibleName(tr("实时数据"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabStopDistance(36);
    // Starts at 50 and is 58 less than the panel's height, which leaves a margin of 8 pixels at
    // the bottom.
    m_memo->setGeometry(8, 50, 652, m_form->monitorPanel.geometry.height() - 58);
    anchorBottom(m_memo, m_form->monitorPanel.geometry.height() - 58);
    // The text is the controller's, appended to piece by piece: an undo
    // history of it would only grow.
    m_memo->setUndoRedoEnabled(false);
    // Any change that arrives here is taken for the operator's, so code that updates the memo from
    // the form has to block its signals meanwhile.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memo->signalsBlocked())
            return;
        // The operator edited the text: the state takes it as the widget shows it.
        m_form->statisticsText.replace(m_memo->toPlainText());
        // Noted right after replace(), so that the widget counts as already showing this state and
        // the operator's own text is not taken for new text still to be displayed.
        m_memoReplacements = m_form->statisticsText.replacements();
        m_memoShown = m_form->statisticsText.text().size();
    });
}

void MainWindow::buildSpeedPanel()
{
    QWidget *box = panel(QStringLiteral("speedPanel"), m_content);
    const QStringList &names = MainForm::speedEditNames();
    // Matched to the names by position: a speed added to speedEditNames, or moved in it, needs its
    // unit at the same place here.
    const QStringList units{QStringLiteral("ms"), QStringLiteral("ms"), tr("步"), tr("圈"), QStringLiteral("ms"),
                            QStringLiteral("ms"), QStringLiteral("ms")};
    for (int i = 0; i < names.size(); ++i) {
        // With seven units the last row starts at 18 + 6 * 22 = 150 and ends at 171, above the
        // reply text at 188.
        const int y = 18 + i * RowStep;
        QLabel *label = staticLabel(box, m_form->edit(names.at(i))->label, {8, y, 72, RowHeight});
        label->setBuddy(lineEdit(box, names.at(i), {82, y, 80, RowHeight}));
        staticLabel(box, units.at(i), {166, y, 30, RowHeight});
    }
    QLabel *hex = staticLabel(box, m_form->lastReplyHex.caption, {8, 188, 186, 34}, QStringLiteral("lastReplyHex"));
    // A hex dump breaks at its spaces, so wrapping lets it use the two lines that 34 pixels allow.
    hex->setWordWrap(true);
    hex->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button(box, QStringLiteral("slowSpeedButton"), tr("慢速"), {8, 226, 58, 26}, applySlowSpeeds);
    button(box, QStringLiteral("defaultSpeedButton"), tr("恢复默认"), {70, 226, 64, 26}, applyDefaultSpeeds);
    button(box, QStringLiteral("fastSpeedButton"), tr("快速"), {138, 226, 56, 26}, applyFastSpeeds);
    QPushButton *help
        = button(box, QStringLiteral("speedHelpButton"), HelpWindow::title(), {8, 258, 90, 26}, showSpeedHelp);
    help->setStyleSheet(QStringLiteral("color: red;"));
}

// Four keys with three lists each. The twelve lists are numbered straight through, and that number
// ties a list's name to its change handler.
void MainWindow::buildRemoteKeys()
{
    QWidget *box = panel(QStringLiteral("remoteKeyPanel"), m_content);
    for (int key = 0; key < 4; ++key) {
        const int y = 24 + key * 34;
        staticLabel(box, QStringLiteral("Key%1:").arg(key + 1), {8, y, 40, RowHeight});
        for (int i = 0; i < 3; ++i) {
            // Key and list numbers count from 0 here, although the label shows key + 1: the second
            // list beside "Key3:" has index 2 * 3 + 1 = 7.
            const int index = key * 3 + i;
            comboBox(box, MainForm::remoteKeyName(index), {48 + i * 50, y, 48, RowHeight});
            // The index is captured by value, because the handler is kept and runs long after the
            // loop variables are gone.
            m_changeHandlers.insert(MainForm::remoteKeyName(index),
                                    [index](MainForm &form) { remoteKeyChanged(form, index); });
        }
    }
}

} // namespace ld
