#include "TForm1.h"
#include "PasswordChangeDialog.h"
#include "PrizeGridView.h"
#include "SerialLinkAdapter.h"
#include "TForm2.h"
#include "WindowFont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "files/OfflineFile.h"
#include "files/SettingsCommands.h"
#include "files/WorkingState.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "prize/DrawSimulation.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridEditing.h"
#include "settings/AdvancedMode.h"
#include "settings/HelpButtons.h"
#include "settings/ModelSwitch.h"
#include "settings/SpeedPresets.h"
#include "settings/StartUp.h"

namespace {

constexpr int RowHeight = 21;
constexpr int RowStep = 22;

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void setCaption(QWidget *widget, const QString &caption)
{
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        if (box->title() != caption)
            box->setTitle(caption);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text() != caption)
            label->setText(caption);
    } else if (auto *btn = qobject_cast<QAbstractButton *>(widget)) {
        if (btn->text() != caption)
            btn->setText(caption);
    }
}

} // namespace

TForm1::TForm1(ShellHooks hooks, QWidget *parent)
    : QWidget(parent),
      m_link(std::make_unique<SerialLinkAdapter>()),
      m_effects(std::make_unique<ShellEffects>(*m_link, std::move(hooks))),
      m_form(std::make_unique<MainForm>(*m_effects))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(m_form->windowCaption);
    setFont(windowFont());
    m_effects->setDialogParent(this);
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

// A steady clock: setting the system clock mid-upload must not stretch or cut
// the send time-out.
qint64 TForm1::now() const
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// ---- building -------------------------------------------------------------

QWidget *TForm1::panel(const QString &name, QWidget *parent)
{
    WidgetState *s = m_form->widget(name);
    auto *box = new QGroupBox(s ? s->caption : QString(), parent);
    box->setObjectName(name);
    // Panels share one area and cover each other: they must not show through.
    box->setAutoFillBackground(true);
    if (s && !s->geometry.isNull())
        box->setGeometry(s->geometry);
    m_widgets.insert(name, box);
    return box;
}

QLabel *TForm1::staticLabel(QWidget *parent, const QString &text, QRect geometry, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (!name.isEmpty()) {
        label->setObjectName(name);
        if (m_form->widget(name))
            m_widgets.insert(name, label);
    }
    return label;
}

QComboBox *TForm1::comboBox(QWidget *parent, const QString &name, QRect geometry)
{
    ComboBoxState *s = m_form->comboBox(name);
    Q_ASSERT(s);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(16);
    combo->setGeometry(geometry);
    combo->setAccessibleName(s->label);
    combo->installEventFilter(this);
    m_combos.insert(name, combo);
    // Qt selects the entry matching the typed text when editing finishes (Enter
    // or focus out) and reports it as a pick. A typed text selects nothing, and
    // neither key nor focus is a change: cut those links.
    disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
    disconnect(combo->lineEdit(), SIGNAL(returnPressed()), combo, nullptr);

    // Picking an entry and every edit of the text are the operator's change.
    connect(combo, &QComboBox::activated, this, [this, name](int index) {
        operatorChange(name, [&] { m_form->comboBox(name)->select(index); });
    });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, name](const QString &text) {
        operatorChange(name, [&] { m_form->comboBox(name)->setText(text); });
    });
    return combo;
}

QLineEdit *TForm1::lineEdit(QWidget *parent, const QString &name, QRect geometry)
{
    EditState *s = m_form->edit(name);
    Q_ASSERT(s);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setAccessibleName(s->label);
    m_edits.insert(name, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString &text) {
        m_form->edit(name)->text = text;
    });
    return edit;
}

QCheckBox *TForm1::checkBox(QWidget *parent, const QString &name, QRect geometry)
{
    CheckBoxState *s = m_form->checkBox(name);
    Q_ASSERT(s);
    auto *check = new QCheckBox(s->caption, parent);
    check->setObjectName(name);
    check->setGeometry(geometry);
    if (!s->caption.isEmpty())
        check->setAccessibleName(s->caption);
    m_checks.insert(name, check);
    connect(check, &QCheckBox::clicked, this, [this, name](bool checked) {
        operatorChange(name, [&] { m_form->checkBox(name)->checked = checked; });
    });
    return check;
}

QPushButton *TForm1::button(QWidget *parent, const QString &name, const QString &caption, QRect geometry,
                            std::function<void(MainForm &)> handler)
{
    auto *btn = new QPushButton(caption, parent);
    btn->setObjectName(name);
    btn->setGeometry(geometry);
    btn->setAutoDefault(false);
    if (m_form->widget(name))
        m_widgets.insert(name, btn);
    connect(btn, &QPushButton::clicked, this, [this, handler] { handle([&] { handler(*m_form); }); });
    return btn;
}

void TForm1::anchorBottom(QWidget *widget, int designHeight)
{
    m_bottomAnchored.append({widget, designHeight});
}

void TForm1::buildTopBar()
{
    QWidget *bar = panel(QStringLiteral("GroupBox2"), this);

    m_statusLine = staticLabel(bar, m_form->Label13.caption, {8, 12, 290, RowHeight}, QStringLiteral("Label13"));
    m_statusLine->setStyleSheet(QStringLiteral("color: red;"));
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("cxProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(300, 16, 110, 16);

    staticLabel(bar, m_form->Label33.caption, {416, 12, 76, RowHeight}, QStringLiteral("Label33"));
    QLineEdit *password = lineEdit(bar, QStringLiteral("Edit1"), {492, 12, 80, RowHeight});
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*', not the style's dot
    button(bar, QStringLiteral("Button2"), m_form->Button2.caption, {576, 11, 50, 24}, Button2Click);
    // Offered in advanced mode only, in the place of the then hidden password row.
    m_changePassword = new QPushButton(QStringLiteral("修改密码"), bar);
    m_changePassword->setObjectName(QStringLiteral("ButtonChangePassword"));
    m_changePassword->setGeometry(552, 11, 104, 24);
    m_changePassword->setAutoDefault(false);
    m_changePassword->hide();
    connect(m_changePassword, &QPushButton::clicked, this, [this] {
        PasswordChangeDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            handle([&] { ChangeAdvancedPassword(*m_form, dialog.newPassword(), dialog.repeated()); });
    });

    button(bar, QStringLiteral("BitBtn2"), QStringLiteral("串口号刷新--->"), {8, 46, 104, 26}, BitBtn2Click);
    comboBox(bar, QStringLiteral("ComboBox5"), {116, 47, 100, RowHeight + 2});
    m_shape = new QWidget(bar);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(220, 51, 16, 16);
    staticLabel(bar, m_form->ComboBox_Type.label, {242, 47, 76, RowHeight + 2});
    comboBox(bar, QStringLiteral("ComboBox_Type"), {318, 47, 126, RowHeight + 2});
    button(bar, QStringLiteral("Button1"), m_form->Button1.caption, {450, 46, 96, 26}, Button1Click);
    button(bar, QStringLiteral("BitBtn14"), QStringLiteral("查询实时数据"), {552, 46, 104, 26}, BitBtn14Click);
}

void TForm1::buildGeneralSettings()
{
    QWidget *box = panel(QStringLiteral("GroupBox4"), this);
    anchorBottom(box, m_form->GroupBox4.geometry.height());

    // One row per setting: label, list or field, and the flag that belongs to it.
    auto row = [&](int r, const QString &name, bool isEdit = false) {
        const int y = 18 + r * RowStep;
        const QString text = isEdit ? m_form->edit(name)->label : m_form->comboBox(name)->label;
        QLabel *label = staticLabel(box, text, {6, y, 64, RowHeight}, QStringLiteral("LabelFor_") + name);
        QWidget *control = isEdit ? static_cast<QWidget *>(lineEdit(box, name, {70, y, 80, RowHeight}))
                                  : static_cast<QWidget *>(comboBox(box, name, {70, y, 80, RowHeight}));
        label->setBuddy(control);
        return y;
    };
    auto flagAt = [&](int r, const QString &name) {
        checkBox(box, name, {154, 18 + r * RowStep, 182, RowHeight});
    };

    row(0, QStringLiteral("ComboBox_Init"));
    flagAt(0, QStringLiteral("CheckBox2"));
    row(1, QStringLiteral("ComboBox_CJ"));
    flagAt(1, QStringLiteral("CheckBox3"));
    flagAt(2, QStringLiteral("CheckBox1"));
    row(3, QStringLiteral("ComboBox_ZJ"));
    flagAt(3, QStringLiteral("CheckBox4"));
    row(4, QStringLiteral("ComboBox_XS"));
    flagAt(4, QStringLiteral("CheckBox5"));
    const int timeoutY = row(5, QStringLiteral("Edit_TimeOut"), true);
    staticLabel(box, QStringLiteral("s"), {154, timeoutY, 12, RowHeight});
    row(6, QStringLiteral("ComboBox_SD"));
    findChild<QLabel *>(QStringLiteral("LabelFor_ComboBox_SD"))->setObjectName(QStringLiteral("Label28"));
    m_widgets.insert(QStringLiteral("Label28"), findChild<QLabel *>(QStringLiteral("Label28")));
    row(7, QStringLiteral("ComboBox1"));
    findChild<QLabel *>(QStringLiteral("LabelFor_ComboBox1"))->setObjectName(QStringLiteral("Label14"));
    m_widgets.insert(QStringLiteral("Label14"), findChild<QLabel *>(QStringLiteral("Label14")));
    row(8, QStringLiteral("ComboBox_Num"));
    flagAt(8, QStringLiteral("CheckBox6"));
    row(9, QStringLiteral("ComboBox_YS"));
    const int glY = row(10, QStringLiteral("ComboBox_GL"));
    button(box, QStringLiteral("BitBtn5"), QStringLiteral("测试概率"), {154, glY - 1, 88, 24}, BitBtn5Click);
    button(box, QStringLiteral("BitBtn6"), QStringLiteral("清除数据"), {246, glY - 1, 88, 24}, BitBtn6Click);
    row(11, QStringLiteral("ComboBox_DYS"));
    const int startY = row(12, QStringLiteral("ComboBox_UerType"));
    QPushButton *help1 = button(box, QStringLiteral("BitBtn9"), QStringLiteral("设置帮助"), {154, startY - 1, 88, 24},
                                BitBtn9Click);
    help1->setStyleSheet(QStringLiteral("color: red;"));
    row(13, QStringLiteral("ComboBox14"));

    const int commandsY = 18 + 14 * RowStep + 2;
    button(box, QStringLiteral("BitBtn1"), QStringLiteral("保存脱机设置文件"), {6, commandsY, 144, 26}, BitBtn1Click);
    button(box, QStringLiteral("BitBtn7"), QStringLiteral("发送设置"), {154, commandsY, 180, 26}, StartUpload);
    button(box, QStringLiteral("BitBtn3"), QStringLiteral("保存设置"), {6, commandsY + 30, 144, 26}, BitBtn3Click);
    button(box, QStringLiteral("BitBtn4"), QStringLiteral("调取设置"), {154, commandsY + 30, 180, 26}, BitBtn4Click);

    QPushButton *help2 = button(box, QStringLiteral("BitBtn8"), QStringLiteral("设置帮助"), {585, 1, 74, 21},
                                BitBtn8Click);
    help2->setStyleSheet(QStringLiteral("color: red;"));
}

void TForm1::buildPrizeBox()
{
    QWidget *box = panel(QStringLiteral("GroupBox6"), m_widgets.value(QStringLiteral("GroupBox4")));
    anchorBottom(box, m_form->GroupBox6.geometry.height());

    staticLabel(box, QStringLiteral("抽奖参数重置总数一般设置成最大65,535:"), {6, 16, 312, 18});
    staticLabel(box, QStringLiteral("抽"), {6, 35, 14, RowHeight});
    comboBox(box, QStringLiteral("ComboBox12"), {22, 35, 90, RowHeight});
    staticLabel(box, QStringLiteral("次奖后停止出奖:"), {116, 35, 120, RowHeight});

    m_grid = new PrizeGridView(*m_form, box);
    m_grid->setGeometry(m_form->StringGrid1.geometry);
    anchorBottom(m_grid, m_form->StringGrid1.geometry.height());

    m_hyEdit = new QLineEdit(box);
    m_hyEdit->setObjectName(QStringLiteral("HYEdit"));
    m_hyEdit->setAccessibleName(QStringLiteral("中奖概率 编辑值"));
    m_hyEdit->setAlignment(Qt::AlignCenter);
    m_hyEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_hyEdit));
    m_hyEdit->setStyleSheet(QStringLiteral("background: green; color: white;"));
    m_hyEdit->installEventFilter(this);
    m_hyEdit->hide();
    connect(m_hyEdit, &QLineEdit::textEdited, this, [this](const QString &text) { m_form->HYEdit.text = text; });
    connect(m_grid, &PrizeGridView::cellMouseReleased, this,
            [this](MouseButton buttonReleased, int column, int row, QRect cell) {
                const int focusRequests = m_form->HYEdit.focusRequests;
                handle([&] { StringGrid1MouseUp(*m_form, buttonReleased, column, row, cell); });
                if (m_form->HYEdit.focusRequests != focusRequests) {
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
    blue->setGeometry(540, 4, 122, 320);
    staticLabel(blue, QStringLiteral("蓝球总数/出奖数"), {2, headerY - 4, 94, 18});
    staticLabel(blue, QStringLiteral("追加"), {96, headerY - 4, 26, 18});

    for (int n = 1; n <= 10; ++n) {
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
        append->setAccessibleName(QStringLiteral("模式%1 追加").arg(n));
    }
    const int notesY = firstRowY + 10 * RowStep;
    staticLabel(blue, QStringLiteral("230.mp3  231.mp3"), {2, notesY - 2, 118, 18});
    staticLabel(blue, QStringLiteral("232.mp3  233.mp3"), {2, notesY + 16, 118, 18});
    staticLabel(blue, QStringLiteral("220.mp3"), {2, notesY + 34, 118, 18});

    QWidget *scratch = panel(QStringLiteral("GroupBox5"), box);
    scratch->setGeometry(540, 4, 122, 320);
    const QStringList notes{QStringLiteral("中奖音频：放01/目录内"), QStringLiteral("001.mp3"),
                            QStringLiteral("002.mp3"), QStringLiteral("003.mp3"), QStringLiteral("xxx.mp3"),
                            QStringLiteral("结束音频：211.mp3")};
    for (int i = 0; i < notes.size(); ++i) {
        QLabel *note = staticLabel(scratch, notes.at(i), {4, 14 + (i ? i + 1 : 0) * 20, 116, i ? 18 : 38});
        note->setWordWrap(true);
    }

    staticLabel(box, QStringLiteral("抽奖音频文件： 放01 目录内"), {6, notesY + 2, 200, 18});
    staticLabel(box, QStringLiteral("音频文件："), {210, notesY + 2, 70, 18});
    staticLabel(box, QStringLiteral("200.mp3"), {280, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("201.mp3"), {340, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("202.mp3"), {400, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("超时音频：放02/目录内，循环播放所有mp3"), {6, notesY + 22, 300, 18});
    staticLabel(box, m_form->Label51.caption, {310, notesY + 22, 60, 18}, QStringLiteral("Label51"));

    checkBox(box, QStringLiteral("CheckBox8"), {6, notesY + 46, 652, RowHeight});
    const int buttonsY = notesY + 72;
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
    m_changeHandlers.insert(QStringLiteral("CheckBox7"), CheckBox7Click);

    m_memo = new QPlainTextEdit(box);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("实时数据"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setTabStopDistance(36);
    m_memo->setGeometry(8, 50, 652, m_form->Check.geometry.height() - 58);
    anchorBottom(m_memo, m_form->Check.geometry.height() - 58);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memo->signalsBlocked())
            return;
        m_form->Memo1 = m_memo->toPlainText();
    });
}

void TForm1::buildSpeedPanel()
{
    QWidget *box = panel(QStringLiteral("Speed_setting"), this);
    const QStringList &names = MainForm::speedEditNames();
    const QStringList units{QStringLiteral("ms"), QStringLiteral("ms"), QStringLiteral("步"), QStringLiteral("圈"),
                            QStringLiteral("ms"), QStringLiteral("ms"), QStringLiteral("ms")};
    for (int i = 0; i < names.size(); ++i) {
        const int y = 18 + i * RowStep;
        QLabel *label = staticLabel(box, m_form->edit(names.at(i))->label, {8, y, 72, RowHeight});
        label->setBuddy(lineEdit(box, names.at(i), {82, y, 80, RowHeight}));
        staticLabel(box, units.at(i), {166, y, 30, RowHeight});
    }
    QLabel *hex = staticLabel(box, m_form->Label6.caption, {8, 188, 186, 34}, QStringLiteral("Label6"));
    hex->setWordWrap(true);
    hex->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button(box, QStringLiteral("BitBtn13"), QStringLiteral("慢速"), {8, 226, 58, 26}, BitBtn13Click);
    button(box, QStringLiteral("BitBtn11"), QStringLiteral("恢复默认"), {70, 226, 64, 26}, BitBtn11Click);
    button(box, QStringLiteral("BitBtn12"), QStringLiteral("快速"), {138, 226, 56, 26}, BitBtn12Click);
    QPushButton *help = button(box, QStringLiteral("BitBtn10"), QStringLiteral("设置帮助"), {8, 258, 90, 26},
                               BitBtn10Click);
    help->setStyleSheet(QStringLiteral("color: red;"));
}

void TForm1::buildRemoteKeys()
{
    QWidget *box = panel(QStringLiteral("GroupBox1"), this);
    for (int key = 0; key < 4; ++key) {
        const int y = 24 + key * 34;
        staticLabel(box, QStringLiteral("Key%1:").arg(key + 1), {8, y, 40, RowHeight});
        for (int i = 0; i < 3; ++i) {
            const int index = key * 3 + i;
            comboBox(box, MainForm::remoteKeyName(index), {48 + i * 50, y, 48, RowHeight});
            m_changeHandlers.insert(MainForm::remoteKeyName(index),
                                    [index](MainForm &form) { RemoteKeyChange(form, index); });
        }
    }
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

    m_timer1 = new QTimer(this);
    m_timer5 = new QTimer(this);
    m_timer3 = new QTimer(this);
    connect(m_timer1, &QTimer::timeout, this, [this] { handle([&] { Timer1Timer(*m_form); }); });
    connect(m_timer5, &QTimer::timeout, this, [this] { handle([&] { Timer5Timer(*m_form, now()); }); });
    connect(m_timer3, &QTimer::timeout, this, [this] { handle([&] { Timer3Timer(*m_form); }); });
    connect(m_link.get(), &SerialLinkAdapter::bytesArrived, this,
            [this] { handle([&] { ReceiveChunk(*m_form, now()); }); });
    connect(m_link.get(), &SerialLinkAdapter::linkLost, this, [this] { handle([&] { LinkLost(*m_form); }); });
}

// ---- events ---------------------------------------------------------------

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
    m_link->close();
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

void TForm1::handle(const std::function<void()> &handler)
{
    m_form->runHandler(handler);
    syncFromState();
}

// ---- state to widgets -----------------------------------------------------

void TForm1::applyAnchors()
{
    const int dh = height() - DesignClientHeight;
    for (const auto &[widget, designHeight] : std::as_const(m_bottomAnchored))
        widget->resize(widget->width(), std::max(0, designHeight + dh));
}

// At the basic width the designed frame covers everything from x = 672 on; a
// thinner frame would let a shown remote-key panel peek in at the right edge.
// Those panels are drawn only once the window is wider.
bool TForm1::liesOutsideWindow(const QString &panel) const
{
    return (panel == QLatin1String("Speed_setting") || panel == QLatin1String("GroupBox1"))
           && m_form->window.width() <= BasicWindowWidth;
}

void TForm1::syncRightHandPanels()
{
    for (const QString &name : {QStringLiteral("Speed_setting"), QStringLiteral("GroupBox1")})
        m_widgets.value(name)->setVisible(m_form->widget(name)->visible && !liesOutsideWindow(name));
}

void TForm1::syncWindowGeometry()
{
    if (m_form->window != m_appliedWindow)
        applyWindowGeometry(m_form->window);
}

// The core speaks of the outer size; the frame is known only once the window
// is shown, so the target is applied again then.
void TForm1::applyWindowGeometry(const QRect &outer)
{
    m_targetWindow = outer;
    const QSize frame = frameGeometry().size() - size();
    resize(outer.size() - frame);
    move(outer.topLeft());
    m_appliedWindow = m_form->window = QRect(outer.topLeft(), size() + frame);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_targetWindow.isValid())
        applyWindowGeometry(m_targetWindow);
}

void TForm1::syncTimers()
{
    const std::pair<QTimer *, const TimerState *> timers[] = {
        {m_timer1, &m_form->Timer1}, {m_timer5, &m_form->Timer5}, {m_timer3, &m_form->Timer3}};
    for (const auto &[timer, state] : timers) {
        if (timer->interval() != state->intervalMs)
            timer->setInterval(state->intervalMs);
        if (state->enabled && !timer->isActive())
            timer->start();
        else if (!state->enabled && timer->isActive())
            timer->stop();
    }
}

void TForm1::syncFromState()
{
    MainForm &f = *m_form;

    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        const ComboBoxState &s = *f.comboBox(it.key());
        QComboBox *w = it.value();
        const QSignalBlocker block(w);
        const QSignalBlocker blockEdit(w->lineEdit());
        const int cursor = w->lineEdit()->cursorPosition();
        if (w->count() != s.items.size() || itemsOf(w) != s.items) {
            w->clear();
            w->addItems(s.items);
        }
        if (w->currentIndex() != s.itemIndex)
            w->setCurrentIndex(s.itemIndex);
        if (w->lineEdit()->text() != s.text) {
            w->lineEdit()->setText(s.text);
            w->lineEdit()->setCursorPosition(std::min<int>(cursor, s.text.size()));
        }
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const EditState &s = *f.edit(it.key());
        QLineEdit *w = it.value();
        const QSignalBlocker block(w);
        if (w->text() != s.text)
            w->setText(s.text);
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        const CheckBoxState &s = *f.checkBox(it.key());
        QCheckBox *w = it.value();
        const QSignalBlocker block(w);
        w->setChecked(s.checked);
        if (w->text() != s.caption) {
            w->setText(s.caption);
            if (!s.caption.isEmpty()) // the model's caption set is also what a screen reader says
                w->setAccessibleName(s.caption);
        }
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
    }
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        const WidgetState *s = f.widget(it.key());
        QWidget *w = it.value();
        if (!s)
            continue;
        setCaption(w, s->caption);
        if (!s->geometry.isNull() && w->pos() != s->geometry.topLeft())
            w->move(s->geometry.topLeft());
        w->setEnabled(s->enabled);
        w->setVisible(s->visible && !liesOutsideWindow(it.key()));
    }

    m_progress->setValue(std::clamp(f.cxProgressBar1.position, 0, 100));
    m_progress->setVisible(f.cxProgressBar1.visible);
    const QString lamp = f.Shape1.brush == LampColour::Red ? QStringLiteral("red") : QStringLiteral("white");
    m_shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black; border-radius: 8px;").arg(lamp));
    m_shape->setAccessibleName(f.Shape1.brush == LampColour::Red ? QStringLiteral("串口已打开")
                                                                  : QStringLiteral("串口已关闭"));

    {
        const QSignalBlocker block(m_hyEdit);
        if (m_hyEdit->text() != f.HYEdit.text)
            m_hyEdit->setText(f.HYEdit.text);
        m_hyEdit->setGeometry(f.HYEdit.geometry);
        m_hyEdit->setVisible(f.HYEdit.visible);
    }
    {
        const QSignalBlocker block(m_memo);
        if (m_memo->toPlainText() != f.Memo1) {
            m_memo->setPlainText(f.Memo1);
            m_memo->verticalScrollBar()->setValue(m_memo->verticalScrollBar()->maximum());
        }
    }
    m_grid->refresh();
    m_changePassword->setVisible(isAdvancedMode(f));

    if (m_help && f.Form2.visible && (!m_help->isVisible() || m_help->picture() != f.Form2.picture))
        m_help->showPicture(f.Form2.picture);

    syncTimers();
    syncWindowGeometry();
    applyAnchors();
}
