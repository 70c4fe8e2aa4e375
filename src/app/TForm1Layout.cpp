// The main window's layout: every panel and control at its place.
#include "app/TForm1.h"
#include "app/PasswordChangeDialog.h"
#include "app/PrizeGridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "files/OfflineFile.h"
#include "files/SettingsCommands.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "prize/DrawSimulation.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "settings/AdvancedMode.h"
#include "settings/HelpButtons.h"
#include "settings/SpeedPresets.h"

namespace {

// Rows start 22 pixels apart and controls are 21 high, which leaves one pixel between neighbours.
constexpr int RowHeight = 21;
constexpr int RowStep = 22;

// A control's place inside its panel, by objectName.
struct Place {
    const char *name;
    QRect geometry;
};

// The array is taken by reference so that its length is known to the loop. A name missing from the
// table stops a debug build; in a release build the control gets an empty rectangle and cannot be
// seen.
template <std::size_t N> QRect placeOf(const Place (&table)[N], const char *name)
{
    for (const Place &p : table) {
        // Compares the characters, not the pointers, as equal literals need not share an address.
        if (qstrcmp(p.name, name) == 0)
            return p.geometry;
    }
    Q_ASSERT_X(false, "placeOf", name);
    return {};
}

// GroupBox2, the top bar.
const Place TopBar[] = {
    {"Label13", {8, 12, 290, RowHeight}},
    {"cxProgressBar1", {300, 16, 110, 16}},
    {"Label33", {416, 12, 76, RowHeight}},
    {"Edit1", {492, 12, 80, RowHeight}},
    {"Button2", {576, 11, 50, 24}},
    {"ButtonChangePassword", {552, 11, 104, 24}},
    {"BitBtn2", {8, 46, 104, 26}},
    {"ComboBox5", {116, 47, 100, RowHeight + 2}},
    {"Shape1", {220, 51, 16, 16}},
    {"LabelFor_ComboBox_Type", {242, 47, 76, RowHeight + 2}},
    {"ComboBox_Type", {318, 47, 126, RowHeight + 2}},
    {"Button1", {450, 46, 96, 26}},
    {"BitBtn14", {552, 46, 104, 26}},
};

// GroupBox4, one row per setting: its label and list (or field) at the left,
// the flag or buttons that belong to the row at the right.
struct SettingRow {
    // Counted from 0. It gives the height on the panel and also selects the buttons that
    // rowButtons adds, so renumbering a row means changing the numbers there too.
    int row;
    const char *setting; // list or field; null for a row with a flag only
    const char *flag;    // check box beside it, if any
};
const SettingRow GeneralSettingRows[] = {
    {0, "ComboBox_Init", "CheckBox2"}, {1, "ComboBox_CJ", "CheckBox3"}, {2, nullptr, "CheckBox1"},
    {3, "ComboBox_ZJ", "CheckBox4"},   {4, "ComboBox_XS", "CheckBox5"}, {5, "Edit_TimeOut", nullptr},
    {6, "ComboBox_SD", nullptr},       {7, "ComboBox1", nullptr},       {8, "ComboBox_Num", "CheckBox6"},
    {9, "ComboBox_YS", nullptr},       {10, "ComboBox_GL", nullptr},    {11, "ComboBox_DYS", nullptr},
    {12, "ComboBox_UerType", nullptr}, {13, "ComboBox14", nullptr},
};
constexpr int GeneralFirstRowY = 18;
// The three places share one row without overlapping: the label ends at 6 + 64 = 70, where the
// control begins; the control ends at 150, and the flag runs from 154 to 336.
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

// Places come from the TopBar table by name, so a control added here needs its entry there as
// well.
void TForm1::buildTopBar()
{
    QWidget *bar = panel(QStringLiteral("GroupBox2"), this);

    m_statusLine = staticLabel(bar, m_form->Label13.caption, placeOf(TopBar, "Label13"), QStringLiteral("Label13"));
    m_statusLine->setStyleSheet(QStringLiteral("color: red;"));
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("cxProgressBar1"));
    // The value is therefore a percentage.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(placeOf(TopBar, "cxProgressBar1"));

    staticLabel(bar, m_form->Label33.caption, placeOf(TopBar, "Label33"), QStringLiteral("Label33"));
    QLineEdit *password = lineEdit(bar, QStringLiteral("Edit1"), placeOf(TopBar, "Edit1"));
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*', not the style's dot
    button(bar, QStringLiteral("Button2"), m_form->Button2.caption, placeOf(TopBar, "Button2"), Button2Click);
    // Offered in advanced mode only, in the place of the then hidden password row.
    m_changePassword = new QPushButton(QStringLiteral("修改密码"), bar);
    m_changePassword->setObjectName(QStringLiteral("ButtonChangePassword"));
    // Spans 552 to 656 and so covers Button2 at 576 to 626; the two must not be visible together.
    m_changePassword->setGeometry(placeOf(TopBar, "ButtonChangePassword"));
    m_changePassword->setAutoDefault(false);
    m_changePassword->hide();
    // The dialog runs outside handle(), so the runtime is involved only after the operator has
    // accepted. Cancelling calls nothing.
    connect(m_changePassword, &QPushButton::clicked, this, [this] {
        PasswordChangeDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            handle([&] { ChangeAdvancedPassword(*m_form, dialog.newPassword(), dialog.repeated()); });
    });

    button(bar, QStringLiteral("BitBtn2"), QStringLiteral("串口号刷新--->"), placeOf(TopBar, "BitBtn2"), BitBtn2Click);
    comboBox(bar, QStringLiteral("ComboBox5"), placeOf(TopBar, "ComboBox5"));
    m_shape = new QWidget(bar);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(placeOf(TopBar, "Shape1"));
    staticLabel(bar, m_form->ComboBox_Type.label, placeOf(TopBar, "LabelFor_ComboBox_Type"));
    comboBox(bar, QStringLiteral("ComboBox_Type"), placeOf(TopBar, "ComboBox_Type"));
    button(bar, QStringLiteral("Button1"), m_form->Button1.caption, placeOf(TopBar, "Button1"), Button1Click);
    button(bar, QStringLiteral("BitBtn14"), QStringLiteral("查询实时数据"), placeOf(TopBar, "BitBtn14"), BitBtn14Click);
}

void TForm1::buildGeneralSettings()
{
    QWidget *box = panel(QStringLiteral("GroupBox4"), this);
    anchorBottom(box, m_form->GroupBox4.geometry.height());

    // Row 0 lies at 18 and row 10 at 18 + 10 * 22 = 238.
    const auto rowY = [](int r) { return GeneralFirstRowY + r * RowStep; };
    // The buttons that share a row, created right after it so that the tab
    // order follows the rows.
    const auto rowButtons = [&](int r) {
        // One pixel higher than the row, because these buttons are 24 high and the row's controls
        // 21.
        const int y = rowY(r) - 1;
        // Rows 10 and 12 have no flag, so their buttons can start at 154, where a flag would be.
        // They reach a pixel into the next row, whose right side is empty too.
        if (r == 10) {
            button(box, QStringLiteral("BitBtn5"), QStringLiteral("测试概率"), {154, y, 88, 24}, BitBtn5Click);
            button(box, QStringLiteral("BitBtn6"), QStringLiteral("清除数据"), {246, y, 88, 24}, BitBtn6Click);
        } else if (r == 12) {
            QPushButton *help
                = button(box, QStringLiteral("BitBtn9"), QStringLiteral("设置帮助"), {154, y, 88, 24}, BitBtn9Click);
            help->setStyleSheet(QStringLiteral("color: red;"));
        }
    };
    // Qt's default tab order is the order of creation, so the order of the table is also the order
    // in which the operator tabs through the settings.
    for (const SettingRow &row : GeneralSettingRows) {
        const int y = rowY(row.row);
        if (row.setting) {
            const QString name = QString::fromLatin1(row.setting);
            // The state decides what kind of control a name gets: a field if it knows an edit of
            // that name, else a list. Each name in the table must be one of the two, since the
            // list is used without a null check.
            const bool isEdit = m_form->edit(name) != nullptr;
            const QString text = isEdit ? m_form->edit(name)->label : m_form->comboBox(name)->label;
            QLabel *label = staticLabel(box, text, settingLabelAt(y), QStringLiteral("LabelFor_") + name);
            QWidget *control = isEdit ? static_cast<QWidget *>(lineEdit(box, name, settingControlAt(y)))
                                      : static_cast<QWidget *>(comboBox(box, name, settingControlAt(y)));
            // The buddy ties the label to its control, for a shortcut in the label's text and for
            // screen readers.
            label->setBuddy(control);
        }
        if (row.flag)
            checkBox(box, QString::fromLatin1(row.flag), settingFlagAt(y));
        rowButtons(row.row);
    }
    // The unit of Edit_TimeOut in row 5, right after the field's end at 150. That row has no flag
    // in the way.
    staticLabel(box, QStringLiteral("s"), {154, rowY(5), 12, RowHeight});
    // Two row labels are controls of their own: the logic enables them with their list.
    for (const auto &[list, label] :
         {std::pair{"LabelFor_ComboBox_SD", "Label28"}, std::pair{"LabelFor_ComboBox1", "Label14"}}) {
        // Finds the label by the name the loop gave it, LabelFor_ plus the setting, so this has to
        // come after the loop. ComboBox_SD's label becomes Label28, and from then on it is found
        // under that name only.
        QLabel *w = findChild<QLabel *>(QLatin1String(list));
        w->setObjectName(QLatin1String(label));
        m_widgets.insert(QLatin1String(label), w);
    }
    // Row 14 is the first free one after the last setting in row 13: 18 + 14 * 22 + 2 = 328. The
    // second pair of buttons follows at 358, four pixels below the first.
    const int commandsY = rowY(14) + 2;
    button(box, QStringLiteral("BitBtn1"), QStringLiteral("保存脱机设置文件"), {6, commandsY, 144, 26}, BitBtn1Click);
    button(box, QStringLiteral("BitBtn7"), QStringLiteral("发送设置"), {154, commandsY, 180, 26}, StartUpload);
    button(box, QStringLiteral("BitBtn3"), QStringLiteral("保存设置"), {6, commandsY + 30, 144, 26}, BitBtn3Click);
    button(box, QStringLiteral("BitBtn4"), QStringLiteral("调取设置"), {154, commandsY + 30, 180, 26}, BitBtn4Click);

    // Placed by the panel's upper right part, well beyond the settings, which end at 336.
    QPushButton *help2
        = button(box, QStringLiteral("BitBtn8"), QStringLiteral("设置帮助"), {585, 1, 74, 21}, BitBtn8Click);
    help2->setStyleSheet(QStringLiteral("color: red;"));
}

void TForm1::buildPrizeBox()
{
    // The box sits inside GroupBox4, so buildGeneralSettings() has to run first. Otherwise the
    // lookup gives null and the box has no parent panel.
    QWidget *box = panel(QStringLiteral("GroupBox6"), m_widgets.value(QStringLiteral("GroupBox4")));
    anchorBottom(box, m_form->GroupBox6.geometry.height());

    staticLabel(box, QStringLiteral("抽奖参数重置总数一般设置成最大65,535:"), {6, 16, 312, 18});
    staticLabel(box, QStringLiteral("抽"), {6, 35, 14, RowHeight});
    // The list stands in the middle of a sentence made by the labels on both sides: it ends at 112
    // and the text goes on at 116.
    comboBox(box, QStringLiteral("ComboBox12"), {22, 35, 90, RowHeight});
    staticLabel(box, QStringLiteral("次奖后停止出奖:"), {116, 35, 120, RowHeight});

    m_grid = new PrizeGridView(*m_form, box);
    m_grid->setGeometry(m_form->StringGrid1.geometry);
    anchorBottom(m_grid, m_form->StringGrid1.geometry.height());

    // One field serves the whole grid as its editor. It starts hidden, and a mouse release on a
    // cell is what can ask for it.
    m_hyEdit = new QLineEdit(box);
    m_hyEdit->setObjectName(QStringLiteral("HYEdit"));
    m_hyEdit->setAccessibleName(QStringLiteral("中奖概率 编辑值"));
    m_hyEdit->setAlignment(Qt::AlignCenter);
    // Letters cannot be typed, but the pattern also accepts an empty text, so the state can
    // receive one. The validator belongs to the field and goes with it.
    m_hyEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_hyEdit));
    m_hyEdit->setStyleSheet(QStringLiteral("background: green; color: white;"));
    // eventFilter() turns the field's key releases and the pointer leaving it into handler calls;
    // without this line neither would arrive.
    m_hyEdit->installEventFilter(this);
    m_hyEdit->hide();
    // Copied straight into the state without a handler or a sync. The text changes on the key
    // press, so the handler for the key release already finds the new value.
    connect(m_hyEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_form->HYEdit.text = text; });
    connect(m_grid, &PrizeGridView::cellMouseReleased, this,
            [this](MouseButton buttonReleased, int column, int row, QRect cell) {
                // The handler knows the state and not the widget, so it asks for the focus by
                // changing a counter. If it goes from 4 to 5 during the call, the field gets the
                // focus; if it stays at 4, the focus remains where it was.
                const int focusRequests = m_form->HYEdit.focusRequests;
                handle([&] { StringGrid1MouseUp(*m_form, buttonReleased, column, row, cell); });
                if (m_form->HYEdit.focusRequests != focusRequests) {
                    // Done after handle(), which ends with a sync, so the field is already shown
                    // and filled. Selecting the text lets the first digit typed replace the old
                    // value.
                    m_hyEdit->setFocus(Qt::MouseFocusReason);
                    m_hyEdit->selectAll();
                }
            });
    connect(m_grid, &PrizeGridView::clicked, this, [this] { handle([&] { StringGrid1Click(*m_form); }); });
}

void TForm1::buildTicketTable()
{
    QWidget *box = panel(QStringLiteral("GroupBoxCP"), this);
    anchorBottom(box, m_form->GroupBoxCP.geometry.height());

    // Columns: mode label, then the row's fields; the blue-ball columns and the
    // append flag sit in GroupBox3 at the right.
    const int headerY = 16, firstRowY = 36;
    staticLabel(box, QStringLiteral("开机效果"), {50, headerY, 84, 18});
    staticLabel(box, QStringLiteral("抽奖效果"), {138, headerY, 84, 18});
    staticLabel(box, QStringLiteral("中奖效果"), {226, headerY, 60, 18});
    staticLabel(box, QStringLiteral("超时时间"), {290, headerY, 60, 18});
    staticLabel(box, QStringLiteral("超时效果"), {352, headerY, 84, 18});
    staticLabel(box, QStringLiteral("红球总数/出奖数"), {440, headerY, 100, 18});

    QWidget *blue = panel(QStringLiteral("GroupBox3"), box);
    // The panel starts 4 pixels down in the box, so everything placed in it subtracts 4 to line
    // up. Mode 1 lies at 36 in the box and at 32 in here.
    blue->setGeometry(540, 4, 122, 320);
    staticLabel(blue, QStringLiteral("蓝球总数/出奖数"), {2, headerY - 4, 94, 18});
    staticLabel(blue, QStringLiteral("追加"), {96, headerY - 4, 26, 18});

    // The names end in the mode's number. bindEvents() builds the red and blue list names for 1 to
    // 10 in the same way to attach their handlers, so the spelling and the count have to agree.
    for (int n = 1; n <= 10; ++n) {
        // Mode 1 lies at 36 and mode 10 at 36 + 9 * 22 = 234.
        const int y = firstRowY + (n - 1) * RowStep;
        const QString s = QString::number(n);
        staticLabel(box, QStringLiteral("模式") + s, {6, y, 42, RowHeight});
        comboBox(box, QStringLiteral("ComboBox_Open") + s, {50, y, 84, RowHeight});
        comboBox(box, QStringLiteral("ComboBoxCJJG") + s, {138, y, 84, RowHeight});
        comboBox(box, QStringLiteral("ComboBox_ZJJG") + s, {226, y, 60, RowHeight});
        lineEdit(box, QStringLiteral("Edit_CSSJ") + s, {290, y, 40, RowHeight});
        staticLabel(box, QStringLiteral("秒"), {332, y, 16, RowHeight});
        comboBox(box, QStringLiteral("ComboBox_CSXG") + s, {352, y, 84, RowHeight});
        comboBox(box, QStringLiteral("ComboBox_RedSum") + s, {440, y, 46, RowHeight});
        comboBox(box, QStringLiteral("ComboBox_RedOut") + s, {488, y, 46, RowHeight});
        comboBox(blue, QStringLiteral("ComboBox_BlueSum") + s, {2, y - 4, 46, RowHeight});
        comboBox(blue, QStringLiteral("ComboBox_BlueOut") + s, {50, y - 4, 46, RowHeight});
        QCheckBox *append = checkBox(blue, QStringLiteral("CheckZJ") + s, {100, y - 4, 20, RowHeight});
        // The box is 20 pixels wide with no room for a text, so its mode is named for screen
        // readers.
        append->setAccessibleName(QStringLiteral("模式%1 追加").arg(n));
    }
    // 36 + 220 = 256, just below the last mode, which ends at 255. The notes, the check box and
    // the buttons below are placed from here, so they follow if the rows move.
    const int notesY = firstRowY + 10 * RowStep;
    staticLabel(blue, QStringLiteral("230.mp3  231.mp3"), {2, notesY - 2, 118, 18});
    staticLabel(blue, QStringLiteral("232.mp3  233.mp3"), {2, notesY + 16, 118, 18});
    staticLabel(blue, QStringLiteral("220.mp3"), {2, notesY + 34, 118, 18});

    QWidget *scratch = panel(QStringLiteral("GroupBox5"), box);
    // The same rectangle as GroupBox3. Siblings created later lie on top, so this panel covers the
    // blue-ball columns whenever both are visible.
    scratch->setGeometry(540, 4, 122, 320);
    const QStringList notes{QStringLiteral("中奖音频：放01/目录内"),
                            QStringLiteral("001.mp3"),
                            QStringLiteral("002.mp3"),
                            QStringLiteral("003.mp3"),
                            QStringLiteral("xxx.mp3"),
                            QStringLiteral("结束音频：211.mp3")};
    for (int i = 0; i < notes.size(); ++i) {
        // The first note is 38 high for two wrapped lines and takes two steps of 20; the others
        // take one. That puts the first at 14, the second at 54 and the sixth at 134.
        QLabel *note = staticLabel(scratch, notes.at(i), {4, 14 + (i ? i + 1 : 0) * 20, 116, i ? 18 : 38});
        note->setWordWrap(true);
    }

    staticLabel(box, QStringLiteral("抽奖音频文件： 放01 目录内"), {6, notesY + 2, 200, 18});
    staticLabel(box, QStringLiteral("音频文件："), {210, notesY + 2, 70, 18});
    staticLabel(box, QStringLiteral("200.mp3"), {280, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("201.mp3"), {340, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("202.mp3"), {400, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("超时音频：放02/目录内，循环播放所有mp3"), {6, notesY + 22, 300, 18});
    // Unlike the fixed notes around it, this one takes its text from the state and has a name to
    // be found by.
    staticLabel(box, m_form->Label51.caption, {310, notesY + 22, 60, 18}, QStringLiteral("Label51"));

    checkBox(box, QStringLiteral("CheckBox8"), {6, notesY + 46, 652, RowHeight});
    const int buttonsY = notesY + 72;
    // Runs the same StartUpload as BitBtn7 in the general settings.
    button(box, QStringLiteral("BitBtn18"), QStringLiteral("发送设置"), {6, buttonsY, 140, 26}, StartUpload);
    button(box, QStringLiteral("BitBtn19"), QStringLiteral("打开设置文件"), {152, buttonsY, 140, 26}, BitBtn19Click);
    button(box, QStringLiteral("BitBtn20"), QStringLiteral("保存设置文件"), {298, buttonsY, 140, 26}, BitBtn20Click);
}

void TForm1::buildMonitor()
{
    QWidget *box = panel(QStringLiteral("Check"), this);
    anchorBottom(box, m_form->Check.geometry.height());

    button(box, QStringLiteral("BitBtn17"), m_form->BitBtn17.caption, {8, 18, 96, 26}, BitBtn17Click);
    button(box, QStringLiteral("BitBtn15"), QStringLiteral("下载数据"), {110, 18, 96, 26}, BitBtn15Click);
    button(box, QStringLiteral("BitBtn16"), QStringLiteral("关闭"), {212, 18, 96, 26}, BitBtn16Click);
    checkBox(box, QStringLiteral("CheckBox7"), {320, 20, 100, RowHeight});
    // Registered here and not in bindEvents(). operatorChange() looks the handler up by this name
    // after it has recorded the new value.
    m_changeHandlers.insert(QStringLiteral("CheckBox7"), CheckBox7Click);

    m_memo = new QPlainTextEdit(box);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("实时数据"));
    // Long lines stay whole and are reached by scrolling sideways.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabStopDistance(36);
    // The 58 is the 50 above the text and a margin of 8 below it. The same height goes to
    // anchorBottom() in the next line, so the two have to change together.
    m_memo->setGeometry(8, 50, 652, m_form->Check.geometry.height() - 58);
    anchorBottom(m_memo, m_form->Check.geometry.height() - 58);
    // The text is the controller's, appended to piece by piece: an undo
    // history of it would only grow.
    m_memo->setUndoRedoEnabled(false);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memo->signalsBlocked())
            return;
        // The operator edited the text: the state takes it as the widget shows it.
        m_form->Memo1.replace(m_memo->toPlainText());
        // Taken after replace(), so both values describe the text just stored. They note that the
        // widget already shows it in full, in case the state is compared with the widget later.
        m_memoReplacements = m_form->Memo1.replacements();
        m_memoShown = m_form->Memo1.text().size();
    });
}

void TForm1::buildSpeedPanel()
{
    QWidget *box = panel(QStringLiteral("Speed_setting"), this);
    const QStringList &names = MainForm::speedEditNames();
    // Matched to the names by position, so a speed setting added or moved in MainForm needs its
    // unit at the same place here. There have to be at least as many units as names.
    const QStringList units{QStringLiteral("ms"), QStringLiteral("ms"), QStringLiteral("步"), QStringLiteral("圈"),
                            QStringLiteral("ms"), QStringLiteral("ms"), QStringLiteral("ms")};
    for (int i = 0; i < names.size(); ++i) {
        const int y = 18 + i * RowStep;
        QLabel *label = staticLabel(box, m_form->edit(names.at(i))->label, {8, y, 72, RowHeight});
        // The field is created inside the call, after its label and before its unit, and becomes
        // the label's buddy.
        label->setBuddy(lineEdit(box, names.at(i), {82, y, 80, RowHeight}));
        staticLabel(box, units.at(i), {166, y, 30, RowHeight});
    }
    // Starts below the last of seven rows, which ends at 18 + 6 * 22 + 21 = 171. The height of 34
    // leaves room for a wrapped second line.
    QLabel *hex = staticLabel(box, m_form->Label6.caption, {8, 188, 186, 34}, QStringLiteral("Label6"));
    hex->setWordWrap(true);
    hex->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The three buttons fill the width from 8 to 194 with gaps of 4: they end at 66, 134 and 194.
    button(box, QStringLiteral("BitBtn13"), QStringLiteral("慢速"), {8, 226, 58, 26}, BitBtn13Click);
    button(box, QStringLiteral("BitBtn11"), QStringLiteral("恢复默认"), {70, 226, 64, 26}, BitBtn11Click);
    button(box, QStringLiteral("BitBtn12"), QStringLiteral("快速"), {138, 226, 56, 26}, BitBtn12Click);
    QPushButton *help
        = button(box, QStringLiteral("BitBtn10"), QStringLiteral("设置帮助"), {8, 258, 90, 26}, BitBtn10Click);
    help->setStyleSheet(QStringLiteral("color: red;"));
}

void TForm1::buildRemoteKeys()
{
    QWidget *box = panel(QStringLiteral("GroupBox1"), this);
    // Counts from 0, while the label shows one more, so the rows read Key1 to Key4.
    for (int key = 0; key < 4; ++key) {
        const int y = 24 + key * 34;
        staticLabel(box, QStringLiteral("Key%1:").arg(key + 1), {8, y, 40, RowHeight});
        for (int i = 0; i < 3; ++i) {
            // Numbers the lists row by row from 0 to 11: the second list of the third key is 2 * 3
            // + 1 = 7. The name and the handler both depend on this order.
            const int index = key * 3 + i;
            comboBox(box, MainForm::remoteKeyName(index), {48 + i * 50, y, 48, RowHeight});
            // One handler serves the twelve lists and is told which one changed. The index is
            // captured by value because the function is kept long after the loop has ended.
            m_changeHandlers.insert(MainForm::remoteKeyName(index),
                                    [index](MainForm &form) { RemoteKeyChange(form, index); });
        }
    }
}
